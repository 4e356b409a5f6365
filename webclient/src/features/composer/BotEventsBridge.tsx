// The bots area owns its realm events; the composer mounts the bridge since it shows their results first.
export { BotEventsBridge } from '../bots';
