import { listBotCommands } from '../../api/endpoints/realmFeatures';
import { useBotStore, type BotCommand, type EphemeralReply } from '../../stores/botStore';

const isCommand = (value: unknown): value is BotCommand => {
  const entry = value as Partial<BotCommand> | null;
  return !!entry && typeof entry.name === 'string' && (typeof entry.botId === 'string' || typeof entry.botId === 'number');
};

/** Commands arrive as { commands: [...] }; a bare list is read too. */
export function readCommandList(answer: unknown): BotCommand[] {
  const list = Array.isArray(answer) ? answer : (answer as { commands?: unknown } | null)?.commands;
  return Array.isArray(list) ? list.filter(isCommand) : [];
}

export function readEphemeral(payload: unknown): EphemeralReply | null {
  const body = (payload && typeof payload === 'object' ? payload : {}) as Record<string, unknown>;
  if (body.id == null || body.channelId == null || typeof body.content !== 'string') return null;
  const bot = (body.bot ?? {}) as { displayName?: unknown; username?: unknown };
  const botName = typeof bot.displayName === 'string' && bot.displayName ? bot.displayName : typeof bot.username === 'string' ? bot.username : '';
  return { id: String(body.id), channelId: String(body.channelId), threadId: body.threadId == null ? null : String(body.threadId), content: body.content, botName };
}

/** Fetches the realm's commands at most once a minute unless forced; a failed fetch still counts. */
export async function loadBotCommands(serverUrl: string | null, force = false, now: number = Date.now()): Promise<void> {
  const store = useBotStore.getState();
  if (!force && !store.isStale(serverUrl, now)) return;
  store.markFetched(serverUrl, now);
  try {
    const commands = readCommandList(await listBotCommands());
    useBotStore.getState().setCommands(serverUrl, commands);
  } catch {
    // The composer works without the list: slash texts are then sent as plain messages.
  }
}
