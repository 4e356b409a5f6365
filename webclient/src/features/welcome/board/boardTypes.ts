// The welcome board as the realm server sends it, read defensively: a field of the wrong kind
// becomes its empty value rather than breaking the editor or the member's flow.

export type Id = string | number;

export interface WelcomeAnswer {
  id: Id;
  text: string;
  /** An emoji character, an emote code ":name:", or null. */
  emoji: string | null;
  role_ids: Id[];
  channel_ids: Id[];
}

export interface WelcomeQuestion {
  id: Id;
  question: string;
  allow_multiple: boolean;
  required: boolean;
  answers: WelcomeAnswer[];
}

export interface WelcomeRule {
  id: string;
  content: string;
  position: number;
}

export type RulesMode = 'structured' | 'markdown';

export interface WelcomeRules {
  rulesMode: RulesMode;
  rulesMarkdown: string;
  rules: WelcomeRule[];
}

export interface WelcomeBoard extends WelcomeRules {
  enabled: boolean;
  bg: string | null;
  serverIcon: string | null;
  questions: WelcomeQuestion[];
}

type Json = Record<string, unknown>;

const isRecord = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const optionalText = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);
const isId = (value: unknown): value is Id => typeof value === 'number' || (typeof value === 'string' && value !== '');

export const sameId = (a: Id, b: Id): boolean => String(a) === String(b);

export function toAnswer(value: unknown): WelcomeAnswer | null {
  if (!isRecord(value) || !isId(value.id)) return null;
  return {
    id: value.id,
    text: text(value.text),
    emoji: optionalText(value.emoji),
    role_ids: list(value.role_ids).filter(isId),
    channel_ids: list(value.channel_ids).filter(isId),
  };
}

export function toQuestion(value: unknown): WelcomeQuestion | null {
  if (!isRecord(value) || !isId(value.id)) return null;
  return {
    id: value.id,
    question: text(value.question),
    allow_multiple: value.allow_multiple === true,
    required: value.required === true,
    answers: list(value.answers).map(toAnswer).filter((answer): answer is WelcomeAnswer => answer !== null),
  };
}

function toRules(value: unknown): WelcomeRule[] {
  return list(value)
    .filter(isRecord)
    .map((rule, index) => ({ id: isId(rule.id) ? String(rule.id) : `rule-${index}`, content: text(rule.content), position: typeof rule.position === 'number' ? rule.position : index }))
    .sort((a, b) => a.position - b.position);
}

/** The board from either the administrators' or the members' view. */
export function toBoard(value: unknown): WelcomeBoard {
  const body = isRecord(value) ? value : {};
  return {
    enabled: body.enabled === true || body.welcome_board_enabled === true,
    bg: optionalText(body.bg),
    serverIcon: optionalText(body.serverIcon),
    rulesMode: body.rulesMode === 'markdown' ? 'markdown' : 'structured',
    rulesMarkdown: text(body.rulesMarkdown),
    rules: toRules(body.rules),
    questions: list(body.questions).map(toQuestion).filter((question): question is WelcomeQuestion => question !== null),
  };
}

/** A relative address (an upload path) is taken relative to the realm's own address. */
export function realmAddress(serverUrl: string, path: string | null): string | null {
  if (!path) return null;
  if (/^https?:\/\//i.test(path)) return path;
  if (!path.startsWith('/')) return null;
  return `${serverUrl.replace(/\/+$/, '')}${path}`;
}
