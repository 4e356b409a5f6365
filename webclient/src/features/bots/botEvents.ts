import { useAuthStore } from '../../stores/authStore';
import { useBotStore } from '../../stores/botStore';
import { loadBotCommands, readEphemeral } from './botCommands';
import { loadBotDmConversations, receiveBotDm } from './botDms';

export const BOT_EVENTS = ['realm:connected', 'bots:commands_updated', 'bot:ephemeral', 'bot:dm'] as const;

/** Realm events about bots: connection, a changed command list, replies for this user alone, Bot DMs. */
export function handleBotRealmEvent(serverUrl: string, event: string, payload: unknown): void {
  // Lists are fetched from the shown realm; another realm's news waits until it is shown.
  const shown = useAuthStore.getState().serverUrl === serverUrl;
  if (event === 'bots:commands_updated' || event === 'realm:connected') {
    if (shown) void loadBotCommands(serverUrl, true);
    if (shown && event === 'realm:connected') void loadBotDmConversations(serverUrl);
  } else if (event === 'bot:ephemeral') {
    const reply = readEphemeral(payload);
    if (reply) useBotStore.getState().addEphemeral(reply);
  } else if (event === 'bot:dm') {
    receiveBotDm(serverUrl, payload);
  }
}
