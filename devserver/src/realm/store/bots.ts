import type { Db } from '../../shared/store/database.js';

export interface BotRow {
  id: number;
  username: string;
  display_name: string | null;
  bio: string | null;
  avatar: string | null;
  banner: string | null;
  kind: 'custom' | 'plugin';
  plugin_status: string | null;
  enabled: number;
  requested_scopes: string;
  token_hash: string | null;
  created_at: number;
}

export interface ConsentRow {
  bot_id: number;
  user_id: number;
  decision: 'allowed' | 'denied';
  scopes: string;
  updated_at: number;
}

export interface BotDmRow {
  id: number;
  bot_id: number;
  user_id: number;
  sender: 'user' | 'bot';
  content: string;
  read: number;
  created_at: number;
}

export function listBots(db: Db): BotRow[] {
  return db.prepare('SELECT * FROM bots ORDER BY id').all() as BotRow[];
}

export function findBot(db: Db, id: number): BotRow | undefined {
  return db.prepare('SELECT * FROM bots WHERE id = ?').get(id) as BotRow | undefined;
}

export function findBotByName(db: Db, username: string): BotRow | undefined {
  return db.prepare('SELECT * FROM bots WHERE username = ?').get(username) as BotRow | undefined;
}

export function insertBot(db: Db, bot: Omit<BotRow, 'id'>): number {
  return Number(
    db
      .prepare(
        `INSERT INTO bots (username, display_name, bio, avatar, banner, kind, plugin_status, enabled, requested_scopes, token_hash, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(bot.username, bot.display_name, bot.bio, bot.avatar, bot.banner, bot.kind, bot.plugin_status, bot.enabled, bot.requested_scopes, bot.token_hash, bot.created_at)
      .lastInsertRowid,
  );
}

export type BotColumns = Pick<BotRow, 'display_name' | 'bio' | 'avatar' | 'banner' | 'plugin_status' | 'enabled' | 'requested_scopes' | 'token_hash'>;

export function updateBot(db: Db, id: number, bot: BotColumns): void {
  db.prepare('UPDATE bots SET display_name = ?, bio = ?, avatar = ?, banner = ?, plugin_status = ?, enabled = ?, requested_scopes = ?, token_hash = ? WHERE id = ?').run(
    bot.display_name,
    bot.bio,
    bot.avatar,
    bot.banner,
    bot.plugin_status,
    bot.enabled,
    bot.requested_scopes,
    bot.token_hash,
    id,
  );
}

export function deleteBot(db: Db, id: number): void {
  db.prepare('DELETE FROM bots WHERE id = ?').run(id);
}

export function findConsent(db: Db, botId: number, userId: number): ConsentRow | undefined {
  return db.prepare('SELECT * FROM bot_consents WHERE bot_id = ? AND user_id = ?').get(botId, userId) as ConsentRow | undefined;
}

export function saveConsent(db: Db, consent: ConsentRow): void {
  db.prepare(
    `INSERT INTO bot_consents (bot_id, user_id, decision, scopes, updated_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (bot_id, user_id) DO UPDATE SET decision = excluded.decision, scopes = excluded.scopes, updated_at = excluded.updated_at`,
  ).run(consent.bot_id, consent.user_id, consent.decision, consent.scopes, consent.updated_at);
}

export function insertBotDm(db: Db, message: Omit<BotDmRow, 'id'>): number {
  return Number(
    db
      .prepare('INSERT INTO bot_dm_messages (bot_id, user_id, sender, content, read, created_at) VALUES (?, ?, ?, ?, ?, ?)')
      .run(message.bot_id, message.user_id, message.sender, message.content, message.read, message.created_at).lastInsertRowid,
  );
}

/** The member's Bot DM conversations, the latest first, with their unread counts. */
export function botDmConversations(db: Db, userId: number): { bot_id: number; unread: number; last_message_at: number }[] {
  return db
    .prepare(
      `SELECT bot_id, SUM(CASE WHEN read = 0 AND sender = 'bot' THEN 1 ELSE 0 END) AS unread, MAX(created_at) AS last_message_at
       FROM bot_dm_messages WHERE user_id = ? GROUP BY bot_id ORDER BY MAX(id) DESC`,
    )
    .all(userId) as { bot_id: number; unread: number; last_message_at: number }[];
}

export function botDmMessages(db: Db, userId: number, botId: number, limit: number): BotDmRow[] {
  const rows = db.prepare('SELECT * FROM bot_dm_messages WHERE user_id = ? AND bot_id = ? ORDER BY id DESC LIMIT ?').all(userId, botId, limit) as BotDmRow[];
  return rows.reverse();
}

export function markBotDmsRead(db: Db, userId: number, botId: number): void {
  db.prepare('UPDATE bot_dm_messages SET read = 1 WHERE user_id = ? AND bot_id = ?').run(userId, botId);
}
