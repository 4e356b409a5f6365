// The composer's view of the one bot store: commands for its suggestions and slash texts, and
// the replies only the user sees under each channel.
export { COMMANDS_REFRESH_MS, useBotStore as useBotCommandStore, type EphemeralReply } from '../../stores/botStore';
export { handleBotRealmEvent, loadBotCommands, readCommandList, readEphemeral } from '../bots';
