import type { BotCommand } from './slashCommand';

export type SuggestionKind = 'command' | 'mention' | 'emote';

export interface Suggestion {
  kind: SuggestionKind;
  /** What is put in place of the typed word. */
  insert: string;
  /** What the list shows. */
  label: string;
  /** A second line (a command's description, "Notify all members"). */
  detail?: string | null;
  /** Picture of an emote. */
  image?: string | null;
}

export interface SuggestionList {
  kind: SuggestionKind;
  items: Suggestion[];
  /** The stretch of text the chosen item replaces: [from, caret). */
  from: number;
}

export interface Emote {
  name: string;
  /** The code that stands for it in a message, e.g. ":party:". */
  code: string;
  image?: string | null;
}

/** Standard emoji with the words they are found by; they arrive with the emoji picker. */
export interface StandardEmoji {
  emoji: string;
  aliases: string[];
  keywords?: string[];
}

export interface SuggestionSources {
  commands: readonly BotCommand[];
  /** The realm's renamed everyone mention, with or without its "@"; default "@everyone". */
  mentionAlias?: string | null;
  roles: readonly { name: string; position?: number }[];
  members: readonly { username: string }[];
  /** Direct messages offer "@schedule" and the other participant only. */
  directPeer?: string | null;
  personalEmotes?: readonly Emote[];
  realmEmotes?: readonly Emote[];
  standardEmoji?: readonly StandardEmoji[];
  /** Texts of the fixed entries, in the user's language. */
  texts: { schedule: string; everyone: string };
}

export const MAX_COMMANDS = 10;
export const MAX_MENTION_ROLES = 6;
export const MAX_MENTION_MEMBERS = 6;
export const MAX_MENTIONS = 12;
export const MAX_EMOTES_EACH = 8;
export const MAX_STANDARD_EMOJI = 10;
export const MAX_EMOTES = 12;

const COMMAND_QUERY = /^[a-z0-9_-]*$/;

function commandList(text: string, caret: number, commands: readonly BotCommand[]): SuggestionList | null {
  if (!text.startsWith('/')) return null;
  const firstWord = /^\/\S*/.exec(text)![0];
  if (caret < 1 || caret > firstWord.length) return null;
  const query = text.slice(1, caret).toLowerCase();
  if (!COMMAND_QUERY.test(query)) return null;
  const items = commands
    .filter((command) => command.name.toLowerCase().startsWith(query))
    .slice(0, MAX_COMMANDS)
    .map((command): Suggestion => ({ kind: 'command', insert: `/${command.name} `, label: `/${command.name}`, detail: command.description ?? null }));
  return { kind: 'command', items, from: 0 };
}

/** The word being typed after a trigger character: it starts the text or follows white space. */
function triggerQuery(before: string, trigger: string): { from: number; query: string } | null {
  const at = before.lastIndexOf(trigger);
  if (at < 0) return null;
  if (at > 0 && !/\s/.test(before[at - 1])) return null;
  const query = before.slice(at + 1);
  if (/[\s]/.test(query)) return null;
  return { from: at, query };
}

function mentionList(before: string, sources: SuggestionSources): SuggestionList | null {
  const found = triggerQuery(before, '@');
  if (!found) return null;
  const q = found.query.toLowerCase();
  const items: Suggestion[] = [];
  if ('schedule'.includes(q)) items.push({ kind: 'mention', insert: '@schedule ', label: '@schedule', detail: sources.texts.schedule });
  if (sources.directPeer != null) {
    if (sources.directPeer.toLowerCase().includes(q)) items.push({ kind: 'mention', insert: `@${sources.directPeer} `, label: `@${sources.directPeer}` });
    return { kind: 'mention', items, from: found.from };
  }
  const alias = (sources.mentionAlias?.trim() || '@everyone').replace(/^@?/, '@');
  if (q === '' || alias.slice(1).toLowerCase().includes(q)) items.push({ kind: 'mention', insert: `${alias} `, label: alias, detail: sources.texts.everyone });
  const roles = [...sources.roles]
    .filter((role) => role.name.toLowerCase().includes(q))
    .sort((a, b) => (b.position ?? 0) - (a.position ?? 0))
    .slice(0, MAX_MENTION_ROLES);
  for (const role of roles) items.push({ kind: 'mention', insert: `@${role.name} `, label: `@${role.name}` });
  const members = sources.members.filter((member) => member.username.toLowerCase().includes(q)).slice(0, MAX_MENTION_MEMBERS);
  for (const member of members) items.push({ kind: 'mention', insert: `@${member.username} `, label: `@${member.username}` });
  return { kind: 'mention', items: items.slice(0, MAX_MENTIONS), from: found.from };
}

function emoteList(before: string, sources: SuggestionSources): SuggestionList | null {
  const found = triggerQuery(before, ':');
  if (!found || found.query.length < 2 || found.query.includes(':')) return null;
  const q = found.query.toLowerCase();
  const emoteItem = (emote: Emote): Suggestion => ({ kind: 'emote', insert: emote.code, label: emote.code, image: emote.image ?? null });
  const matching = (list: readonly Emote[] | undefined) => (list ?? []).filter((emote) => emote.name.toLowerCase().includes(q)).slice(0, MAX_EMOTES_EACH);
  const standard = (sources.standardEmoji ?? [])
    .filter((entry) => [...entry.aliases, ...(entry.keywords ?? [])].some((word) => word.toLowerCase().includes(q)))
    .slice(0, MAX_STANDARD_EMOJI)
    .map((entry): Suggestion => ({ kind: 'emote', insert: entry.emoji, label: `${entry.emoji} :${entry.aliases[0] ?? ''}:` }));
  const items = [...matching(sources.personalEmotes).map(emoteItem), ...matching(sources.realmEmotes).map(emoteItem), ...standard];
  return { kind: 'emote', items: items.slice(0, MAX_EMOTES), from: found.from };
}

/** The one list (or none) that fits the text before the caret. An empty list counts as none. */
export function suggestionsFor(text: string, caret: number, sources: SuggestionSources): SuggestionList | null {
  const before = text.slice(0, caret);
  const list = commandList(text, caret, sources.commands) ?? mentionList(before, sources) ?? emoteList(before, sources);
  return list && list.items.length > 0 ? list : null;
}

/** The text after choosing an item, and where the caret goes. */
export function applySuggestion(text: string, caret: number, list: SuggestionList, item: Suggestion): { text: string; caret: number } {
  const next = text.slice(0, list.from) + item.insert + text.slice(caret);
  return { text: next, caret: list.from + item.insert.length };
}

/** ArrowDown and ArrowUp wrap around the list. */
export const moveHighlight = (index: number, step: 1 | -1, length: number) => (length === 0 ? 0 : (index + step + length) % length);
