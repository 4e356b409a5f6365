import { defineStore } from '../../stores/defineStore';

export type BotCommand = Record<string, unknown>;

export interface BotCommandsData {
  /** The slash commands of installed bots, per realm URL, as the realm lists them. */
  commandsByRealm: Record<string, BotCommand[]>;
}

export const initialBotCommandsState = (): BotCommandsData => ({ commandsByRealm: {} });

export const useBotCommandsStore = defineStore(initialBotCommandsState, (set) => ({
  setCommands: (serverUrl: string, commands: BotCommand[]) => set((state) => ({ commandsByRealm: { ...state.commandsByRealm, [serverUrl]: commands } })),
}));
