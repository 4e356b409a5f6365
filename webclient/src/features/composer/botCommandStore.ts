import { listBotCommands } from '../../api/endpoints/realmFeatures';
import { defineStore } from '../../stores/defineStore';
import { useAuthStore } from '../../stores/authStore';
import type { BotCommand } from './model/slashCommand';

/** The command list is fetched again only after this long, unless a fetch is forced. */
export const COMMANDS_REFRESH_MS = 60_000;

/** A reply that only the invoking user sees, listed under its channel until dismissed. */
export interface EphemeralReply {
  id: string;
  channelId: string;
  threadId: string | null;
  content: string;
  botName: string;
}

interface BotCommandData {
  commands: BotCommand[];
  /** The realm the list came from; another realm's list is never used. */
  commandsServerUrl: string | null;
  commandsFetchedAt: number | null;
  ephemeralByChannel: Record<string, EphemeralReply[]>;
}

const initialBotCommandState = (): BotCommandData => ({ commands: [], commandsServerUrl: null, commandsFetchedAt: null, ephemeralByChannel: {} });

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

export const useBotCommandStore = defineStore(initialBotCommandState, (set, get) => ({
  setCommands: (serverUrl: string | null, commands: BotCommand[]) => set({ commands, commandsServerUrl: serverUrl }),
  markFetched: (serverUrl: string | null, at: number) =>
    set((state) => ({ commandsFetchedAt: at, ...(state.commandsServerUrl === serverUrl ? {} : { commands: [], commandsServerUrl: serverUrl }) })),
  addEphemeral: (reply: EphemeralReply) =>
    set((state) => {
      const list = state.ephemeralByChannel[reply.channelId] ?? [];
      if (list.some((entry) => entry.id === reply.id)) return {};
      return { ephemeralByChannel: { ...state.ephemeralByChannel, [reply.channelId]: [...list, reply] } };
    }),
  dismissEphemeral: (channelId: string, id: string) =>
    set((state) => ({ ephemeralByChannel: { ...state.ephemeralByChannel, [channelId]: (state.ephemeralByChannel[channelId] ?? []).filter((entry) => entry.id !== id) } })),
  isStale: (serverUrl: string | null, now: number) => {
    const { commandsFetchedAt: at, commandsServerUrl } = get();
    return at === null || commandsServerUrl !== serverUrl || now - at >= COMMANDS_REFRESH_MS || now < at;
  },
}));

/** Fetches the realm's commands at most once a minute unless forced; a failed fetch still counts. */
export async function loadBotCommands(serverUrl: string | null, force = false, now: number = Date.now()): Promise<void> {
  const store = useBotCommandStore.getState();
  if (!force && !store.isStale(serverUrl, now)) return;
  store.markFetched(serverUrl, now);
  try {
    const commands = readCommandList(await listBotCommands());
    useBotCommandStore.getState().setCommands(serverUrl, commands);
  } catch {
    // The composer works without the list: slash texts are then sent as plain messages.
  }
}

/** Realm events about bots: a changed command list, and replies meant for this user alone. */
export function handleBotRealmEvent(serverUrl: string, event: string, payload: unknown): void {
  // The list is fetched from the shown realm; another realm's news waits until it is shown.
  const shown = useAuthStore.getState().serverUrl === serverUrl;
  if (event === 'bots:commands_updated' || event === 'realm:connected') {
    if (shown) void loadBotCommands(serverUrl, true);
  }
  else if (event === 'bot:ephemeral') {
    const reply = readEphemeral(payload);
    if (reply) useBotCommandStore.getState().addEphemeral(reply);
  }
}
