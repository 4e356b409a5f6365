import type { Db } from '../../shared/store/database.js';
import { nowSeconds } from '../../shared/clock.js';
import { BotRow, findBotByName, insertBot } from '../store/bots.js';

/** The realm's own bot: it repeats text back to whoever asks, to them alone or in their Bot DMs. */
export const ECHO_BOT_USERNAME = 'echo';

export interface CommandOption {
  name: string;
  description: string;
  type: 'string' | 'boolean';
  required: boolean;
}

export interface BotCommand {
  name: string;
  description: string;
  options: CommandOption[];
}

export const ECHO_COMMANDS: BotCommand[] = [
  {
    name: 'echo',
    description: 'Repeats your text back to you; only you see the reply.',
    options: [
      { name: 'text', description: 'What to repeat', type: 'string', required: true },
      { name: 'private', description: 'Reply in your Bot DMs instead', type: 'boolean', required: false },
    ],
  },
];

/** Makes sure the realm's own bot exists; an administrator may have disabled it, which stays as it is. */
export function ensureEchoBot(db: Db): void {
  if (findBotByName(db, ECHO_BOT_USERNAME)) return;
  insertBot(db, {
    username: ECHO_BOT_USERNAME,
    display_name: 'Echo',
    bio: 'Repeats what you tell it.',
    avatar: null,
    banner: null,
    kind: 'plugin',
    plugin_status: 'installed',
    enabled: 1,
    requested_scopes: JSON.stringify(['interactions', 'private_messages']),
    token_hash: null,
    created_at: nowSeconds(),
  });
}

/** Commands a bot answers; bots made by administrators have none on this server. */
export function commandsOf(bot: Pick<BotRow, 'username' | 'kind'>): BotCommand[] {
  return bot.kind === 'plugin' && bot.username === ECHO_BOT_USERNAME ? ECHO_COMMANDS : [];
}

export const echoDmReply = (content: string) => `You said: ${content}`;
