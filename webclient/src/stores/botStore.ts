import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

/** A command a realm's bot answers, as GET /api/bots/commands lists it. */
export interface BotCommand {
  name: string;
  description?: string;
  botId: string | number;
  options?: { name: string; type?: string; required?: boolean }[];
  bot?: { username?: string; displayName?: string | null; avatar?: string | null };
  requestedScopes?: string[];
}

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

/** One of the user's private conversations with a bot of the realm. */
export interface BotDmConversation {
  botId: string;
  botUserId: string | null;
  username: string;
  displayName: string;
  avatar: string | null;
  unread: number;
  /** Unix seconds; null before any message. */
  lastMessageAt: number | null;
}

export interface BotDmMessage {
  id: string;
  botId: string;
  /** "user" for the user's own replies, anything else is the bot. */
  sender: string;
  content: string;
  /** Unix seconds. */
  created_at: number;
}

interface BotData {
  commands: BotCommand[];
  /** The realm the list came from; another realm's list is never used. */
  commandsServerUrl: string | null;
  commandsFetchedAt: number | null;
  ephemeralByChannel: Record<string, EphemeralReply[]>;
  conversations: BotDmConversation[];
  /** The realm the conversations and messages belong to. */
  dmsServerUrl: string | null;
  /** Only bots whose messages were fetched have an entry. */
  messagesByBot: Record<string, BotDmMessage[]>;
  activeBotDmId: string | null;
  botDmsOpen: boolean;
}

const initialBotState = (): BotData => ({
  commands: [],
  commandsServerUrl: null,
  commandsFetchedAt: null,
  ephemeralByChannel: {},
  conversations: [],
  dmsServerUrl: null,
  messagesByBot: {},
  activeBotDmId: null,
  botDmsOpen: false,
});

/** Messages only join a conversation whose messages were fetched, and each only once. */
function withMessage(messagesByBot: Record<string, BotDmMessage[]>, message: BotDmMessage): Record<string, BotDmMessage[]> {
  const list = messagesByBot[message.botId];
  if (!list || list.some((entry) => entry.id === message.id)) return messagesByBot;
  return { ...messagesByBot, [message.botId]: [...list, message] };
}

const byLatest = (list: BotDmConversation[]) => [...list].sort((a, b) => (b.lastMessageAt ?? 0) - (a.lastMessageAt ?? 0));

/** Everything the client knows about a realm's bots: commands, replies only the user sees, and Bot DMs. */
export const useBotStore = defineStore(initialBotState, (set, get) => ({
  setCommands: (serverUrl: string | null, commands: BotCommand[]) => set({ commands, commandsServerUrl: serverUrl }),
  markFetched: (serverUrl: string | null, at: number) =>
    set((state) => ({ commandsFetchedAt: at, ...(state.commandsServerUrl === serverUrl ? {} : { commands: [], commandsServerUrl: serverUrl }) })),
  isStale: (serverUrl: string | null, now: number) => {
    const { commandsFetchedAt: at, commandsServerUrl } = get();
    return at === null || commandsServerUrl !== serverUrl || now - at >= COMMANDS_REFRESH_MS || now < at;
  },
  addEphemeral: (reply: EphemeralReply) =>
    set((state) => {
      const list = state.ephemeralByChannel[reply.channelId] ?? [];
      if (list.some((entry) => entry.id === reply.id)) return {};
      return { ephemeralByChannel: { ...state.ephemeralByChannel, [reply.channelId]: [...list, reply] } };
    }),
  dismissEphemeral: (channelId: string, id: string) =>
    set((state) => ({ ephemeralByChannel: { ...state.ephemeralByChannel, [channelId]: (state.ephemeralByChannel[channelId] ?? []).filter((entry) => entry.id !== id) } })),

  /** A list from another realm than the one held replaces it and drops that realm's messages. */
  setConversations: (serverUrl: string, conversations: BotDmConversation[]) =>
    set((state) =>
      state.dmsServerUrl === serverUrl
        ? { conversations: byLatest(conversations) }
        : { conversations: byLatest(conversations), dmsServerUrl: serverUrl, messagesByBot: {}, activeBotDmId: null },
    ),
  setMessages: (botId: string, messages: BotDmMessage[]) => set((state) => ({ messagesByBot: { ...state.messagesByBot, [botId]: messages } })),
  setBotDmsOpen: (botDmsOpen: boolean) => set(botDmsOpen ? { botDmsOpen } : { botDmsOpen, activeBotDmId: null }),
  setActiveBotDm: (activeBotDmId: string | null) => set({ activeBotDmId }),
  markReadLocally: (botId: string) =>
    set((state) => ({ conversations: state.conversations.map((entry) => (entry.botId === botId ? { ...entry, unread: 0 } : entry)) })),
  /** Adds a message (the user's own or the bot's) to a loaded conversation, once by id. */
  appendMessage: (message: BotDmMessage) => set((state) => ({ messagesByBot: withMessage(state.messagesByBot, message) })),
  /**
   * A bot's new message: appended when the conversation is loaded, its conversation moved to the
   * top, unread raised unless it is the one open. True when it landed in the open conversation.
   */
  receiveBotDm: (message: BotDmMessage, bot: Omit<BotDmConversation, 'unread' | 'lastMessageAt'>) => {
    const state = get();
    const open = state.botDmsOpen && state.activeBotDmId === message.botId;
    const known = state.conversations.find((entry) => entry.botId === message.botId);
    const entry: BotDmConversation = {
      ...(known ?? { ...bot, unread: 0 }),
      lastMessageAt: message.created_at,
      unread: open ? 0 : (known?.unread ?? 0) + 1,
    };
    set({
      conversations: [entry, ...state.conversations.filter((other) => other.botId !== message.botId)],
      messagesByBot: withMessage(state.messagesByBot, message),
    });
    return open;
  },
}));

export const totalBotDmUnread = (conversations: readonly BotDmConversation[]) => conversations.reduce((sum, entry) => sum + entry.unread, 0);

registerSessionReset(() => useBotStore.setState(initialBotState()));
