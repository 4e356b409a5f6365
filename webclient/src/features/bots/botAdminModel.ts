import { CONSENT_SCOPES, type ConsentScope } from './consentModel';

/** A bot as its administrators see it. */
export interface AdminBot {
  id: string;
  username: string;
  displayName: string | null;
  bio: string | null;
  avatar: string | null;
  banner: string | null;
  kind: string | null;
  pluginStatus: string | null;
  enabled: boolean;
  requestedScopes: ConsentScope[];
  hasToken: boolean;
  commands: string[];
}

/** While a plugin installs the list is fetched again this often. */
export const INSTALLING_RELOAD_MS = 3_000;

const BOT_USERNAME = /^[A-Za-z0-9_]{3,32}$/;
export const isValidBotUsername = (username: string) => BOT_USERNAME.test(username);

/** The scopes a bot asks for always include "interactions", in the fixed order, each once. */
export function withInteractions(scopes: readonly string[]): ConsentScope[] {
  return CONSENT_SCOPES.filter((scope) => scope === 'interactions' || scopes.includes(scope));
}

export const createBotBody = (username: string, scopes: readonly string[]) => ({ username: username.trim(), requestedScopes: withInteractions(scopes) });

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);

export function readAdminBot(value: unknown): AdminBot | null {
  const entry = (value && typeof value === 'object' ? value : {}) as Record<string, unknown>;
  if (entry.id == null || typeof entry.username !== 'string') return null;
  const scopes = Array.isArray(entry.requestedScopes) ? entry.requestedScopes.filter((scope): scope is string => typeof scope === 'string') : [];
  return {
    id: String(entry.id),
    username: entry.username,
    displayName: text(entry.displayName),
    bio: text(entry.bio),
    avatar: text(entry.avatar),
    banner: text(entry.banner),
    kind: text(entry.kind),
    pluginStatus: text(entry.pluginStatus),
    enabled: entry.enabled !== false,
    requestedScopes: withInteractions(scopes),
    // Older realms say only whether a token is set, some give its state as a word.
    hasToken: entry.hasToken === true || entry.tokenState === 'set',
    commands: Array.isArray(entry.commands) ? entry.commands.filter((name): name is string => typeof name === 'string') : [],
  };
}

/** GET /api/bots answers { bots } or a bare list. */
export function readAdminBots(answer: unknown): AdminBot[] {
  const list = Array.isArray(answer) ? answer : (answer as { bots?: unknown } | null)?.bots;
  return Array.isArray(list) ? list.flatMap((entry) => readAdminBot(entry) ?? []) : [];
}

export const anyInstalling = (bots: readonly AdminBot[]) => bots.some((bot) => bot.pluginStatus === 'installing');
export const awaitsApproval = (bot: AdminBot) => bot.kind === 'plugin' && bot.pluginStatus === 'pending';

/** The token a creation or regeneration answered with, shown once. */
export const tokenOf = (answer: unknown) => text((answer as { token?: unknown } | null)?.token);
