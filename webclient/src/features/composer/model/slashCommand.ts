/** A command a realm's bot answers, as GET /api/bots/commands lists it. */
export interface BotCommand {
  name: string;
  description?: string;
  botId: string | number;
  options?: { name: string; type?: string; required?: boolean }[];
  bot?: { username?: string; displayName?: string | null; avatar?: string | null };
  requestedScopes?: string[];
}

export interface SlashText {
  name: string;
  /** The trimmed text after the name; null when there is none. */
  argument: string | null;
}

const SLASH_TEXT = /^\/([A-Za-z0-9_-]{1,32})(?:\s+([\s\S]*))?$/;

/** Reads "/name argument" from an already trimmed text; null when the text has another form. */
export function parseSlashText(text: string): SlashText | null {
  const match = SLASH_TEXT.exec(text);
  if (!match) return null;
  const argument = match[2]?.trim() ?? '';
  return { name: match[1], argument: argument === '' ? null : argument };
}

/** The realm's command of that name, whatever case the user typed it in. */
export function findCommand(commands: readonly BotCommand[], name: string): BotCommand | null {
  const wanted = name.toLowerCase();
  return commands.find((command) => command.name.toLowerCase() === wanted) ?? null;
}

/** The argument, when there is one, is the value of the command's first option. */
export function commandOptions(command: BotCommand, argument: string | null): Record<string, unknown> {
  const first = command.options?.[0];
  return first && argument !== null ? { [first.name]: argument } : {};
}

export type InvokeOutcome =
  | { kind: 'ok' }
  | { kind: 'consent'; botName: string; avatar: string | null; scopes: string[] }
  | { kind: 'error'; message: InvokeErrorText };

export type InvokeErrorText =
  | { key: 'denied' }
  | { key: 'botOffline'; name: string }
  | { key: 'unknownCommand' }
  | { key: 'unknownBot' }
  | { key: 'failed'; error: string | null };

const botName = (command: BotCommand, answerBot: unknown): string => {
  const bot = (answerBot && typeof answerBot === 'object' ? answerBot : command.bot ?? {}) as { displayName?: unknown; username?: unknown };
  if (typeof bot.displayName === 'string' && bot.displayName) return bot.displayName;
  if (typeof bot.username === 'string' && bot.username) return bot.username;
  return command.bot?.displayName || command.bot?.username || '';
};

/**
 * What an interaction:invoke acknowledgement means for the user. An answer with no status
 * text is a failure; the error text, when the realm gave one, is kept.
 */
export function readInvokeAnswer(command: BotCommand, answer: unknown): InvokeOutcome {
  const body = (answer && typeof answer === 'object' ? answer : {}) as Record<string, unknown>;
  const status = typeof body.status === 'string' ? body.status : null;
  const error = typeof body.error === 'string' && body.error ? body.error : null;
  switch (status) {
    case 'ok':
      return { kind: 'ok' };
    case 'consent_required': {
      const scopes = Array.isArray(body.requestedScopes) ? body.requestedScopes.filter((s): s is string => typeof s === 'string') : [];
      const bot = body.bot as { avatar?: unknown } | undefined;
      return {
        kind: 'consent',
        botName: botName(command, body.bot),
        avatar: typeof bot?.avatar === 'string' ? bot.avatar : null,
        scopes: scopes.length > 0 ? scopes : ['interactions'],
      };
    }
    case 'denied':
      return { kind: 'error', message: { key: 'denied' } };
    case 'bot_offline':
      return { kind: 'error', message: { key: 'botOffline', name: botName(command, body.bot) } };
    case 'unknown_command':
      return { kind: 'error', message: { key: 'unknownCommand' } };
    case 'unknown_bot':
      return { kind: 'error', message: { key: 'unknownBot' } };
    default:
      return { kind: 'error', message: { key: 'failed', error } };
  }
}
