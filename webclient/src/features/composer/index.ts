import { defineFeatureArea } from '../featureArea';
import { BotEventsBridge } from './BotEventsBridge';
import en from './locales/en';
import es from './locales/es';

export { Composer, type ComposerProps } from './Composer';
export { composerKey, useReplyTarget } from './replyTarget';
export { handleBotRealmEvent, loadBotCommands, useBotCommandStore } from './botCommandStore';

export const composerArea = defineFeatureArea({ id: 'composer', texts: { en, es }, mounts: [BotEventsBridge] });
