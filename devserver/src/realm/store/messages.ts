import type { Db } from '../../shared/store/database.js';

export interface Attachment {
  url: string;
  mime: string;
  size: number;
  thumbnailUrl: string | null;
  /** The file name it was uploaded with, for captions and alt texts. */
  name?: string;
}

export interface MessageRow {
  id: number;
  channel_id: number;
  thread_id: number | null;
  /** Null for a webhook's post, which belongs to no member. */
  user_id: number | null;
  content: string;
  edited: number;
  embeds_enabled: number;
  message_type: string;
  system_type: string | null;
  attachments: string;
  voice_expires_at: number | null;
  reply_to: number | null;
  nsfw_tags: string;
  client_nonce: string | null;
  created_at: number;
  scheduled_at: number | null;
  published: number;
  webhook_id: number | null;
  author_name: string | null;
  forward_from_user: string | null;
  forward_from_channel: string | null;
  forward_from_at: number | null;
}

interface JoinedRow extends MessageRow {
  username: string | null;
  display_name: string | null;
  avatar: string | null;
  is_owner: number;
  account_type: string;
}

const SELECT_JOINED = `
  SELECT m.*, u.username, u.display_name, u.avatar, u.is_owner, u.account_type
  FROM messages m LEFT JOIN users u ON u.id = m.user_id`;

export interface NewMessage {
  channelId: number;
  threadId: number | null;
  userId: number | null;
  content: string;
  attachments: Attachment[];
  replyTo: number | null;
  nsfwTags: string[];
  voiceExpiresAt: number | null;
  clientNonce: string | null;
  messageType?: 'user' | 'system';
  createdAt: number;
  /** Unix seconds; the message stays hidden from others until then. */
  scheduledAt?: number | null;
  /** Posts of a webhook carry its id and show its name instead of the member who made it. */
  webhookId?: number | null;
  authorName?: string | null;
  /** Where a forwarded message came from: its author's name, its channel's name and when it was written. */
  forward?: { user: string; channel: string; at: number } | null;
}

export function insertMessage(db: Db, message: NewMessage): number {
  const result = db
    .prepare(
      `INSERT INTO messages (channel_id, thread_id, user_id, content, attachments, reply_to, nsfw_tags, voice_expires_at, client_nonce, message_type, created_at, scheduled_at, published, webhook_id, author_name, forward_from_user, forward_from_channel, forward_from_at)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    )
    .run(
      message.channelId,
      message.threadId,
      message.userId,
      message.content,
      JSON.stringify(message.attachments),
      message.replyTo,
      JSON.stringify(message.nsfwTags),
      message.voiceExpiresAt,
      message.clientNonce,
      message.messageType ?? 'user',
      message.createdAt,
      message.scheduledAt ?? null,
      message.scheduledAt ? 0 : 1,
      message.webhookId ?? null,
      message.authorName ?? null,
      message.forward?.user ?? null,
      message.forward?.channel ?? null,
      message.forward?.at ?? null,
    );
  return Number(result.lastInsertRowid);
}

export function findMessageRow(db: Db, id: number): MessageRow | undefined {
  return db.prepare('SELECT * FROM messages WHERE id = ?').get(id) as MessageRow | undefined;
}

export function reactionsOf(db: Db, messageId: number) {
  const rows = db
    .prepare('SELECT emoji, user_id FROM reactions WHERE message_id = ? ORDER BY created_at, rowid')
    .all(messageId) as { emoji: string; user_id: number }[];
  const byEmoji = new Map<string, number[]>();
  for (const row of rows) byEmoji.set(row.emoji, [...(byEmoji.get(row.emoji) ?? []), row.user_id]);
  return [...byEmoji].map(([emoji, users]) => ({ emoji, users, count: users.length }));
}

function parseList<T>(text: string): T[] {
  try {
    const value = JSON.parse(text);
    return Array.isArray(value) ? value : [];
  } catch {
    return [];
  }
}

function toJson(db: Db, row: JoinedRow) {
  const attachments = parseList<Attachment>(row.attachments);
  const first = attachments[0];
  return {
    id: row.id,
    channel_id: row.channel_id,
    thread_id: row.thread_id,
    user_id: row.user_id,
    username: row.webhook_id !== null ? row.author_name ?? 'Webhook' : row.username ?? '',
    display_name: row.webhook_id !== null ? row.author_name : row.display_name,
    avatar: row.webhook_id !== null ? null : row.avatar,
    verified: row.webhook_id === null && row.account_type === 'central' ? 1 : 0,
    is_owner: row.webhook_id !== null ? 0 : row.is_owner,
    is_bot: row.webhook_id !== null ? 1 : 0,
    webhook_id: row.webhook_id,
    content: row.content,
    edited: row.edited,
    embeds_enabled: row.embeds_enabled,
    message_type: row.message_type,
    system_type: row.system_type,
    created_at: row.created_at,
    attachments,
    attachment_url: first?.url ?? null,
    attachment_type: first?.mime ?? null,
    attachment_size: first?.size ?? null,
    voice_expires_at: row.voice_expires_at,
    reactions: reactionsOf(db, row.id),
    reply_to: row.reply_to,
    forward_from_user: row.forward_from_user,
    forward_from_channel: row.forward_from_channel,
    forward_from_at: row.forward_from_at,
    nsfw_tags: parseList<string>(row.nsfw_tags),
    client_nonce: row.client_nonce,
    scheduled_at: row.published ? null : row.scheduled_at,
  };
}

export type MessageJson = ReturnType<typeof toJson>;

export function messageJson(db: Db, id: number): MessageJson | null {
  const row = db.prepare(`${SELECT_JOINED} WHERE m.id = ?`).get(id) as JoinedRow | undefined;
  return row ? toJson(db, row) : null;
}

/** Voice messages past their expiry (milliseconds) are gone even before the sweep removes them. */
const NOT_EXPIRED = '(m.voice_expires_at IS NULL OR m.voice_expires_at > ?)';

/** One page of history, newest `limit` messages older than `before`, returned oldest first. */
export function pageOfMessages(db: Db, channelId: number, threadId: number | null, before: number | null, limit: number, nowMs: number): MessageJson[] {
  const rows = db
    .prepare(
      `${SELECT_JOINED}
       WHERE m.channel_id = ? AND m.thread_id IS ? AND m.published = 1 AND (? IS NULL OR m.id < ?) AND ${NOT_EXPIRED}
       ORDER BY m.id DESC LIMIT ?`,
    )
    .all(channelId, threadId, before, before, nowMs, limit) as JoinedRow[];
  return rows.reverse().map((row) => toJson(db, row));
}

export interface SearchQuery {
  channelId: number;
  text: string | null;
  before: number | null;
  from: string[];
  has: string[];
  mentions: string[];
  dateAfter: number | null;
  dateBefore: number | null;
  limit: number;
  nowMs: number;
}

const escapeLike = (text: string) => text.replace(/[\\%_]/g, (char) => '\\' + char);

const HAS_CONDITIONS: Record<string, string> = {
  image: `EXISTS (SELECT 1 FROM json_each(m.attachments) a WHERE json_extract(a.value, '$.mime') LIKE 'image/%')`,
  video: `EXISTS (SELECT 1 FROM json_each(m.attachments) a WHERE json_extract(a.value, '$.mime') LIKE 'video/%')`,
  file: `json_array_length(m.attachments) > 0`,
  link: `(m.content LIKE '%http://%' OR m.content LIKE '%https://%')`,
  embed: `(m.content LIKE '%http://%' OR m.content LIKE '%https://%')`,
  sticker: `m.content LIKE '%<sticker:%'`,
  forward: `m.content LIKE '%"forwardMeta"%'`,
};

/** Channel search; every user-supplied value is a bound parameter, only fixed fragments are joined in. */
export function searchMessages(db: Db, query: SearchQuery): { results: MessageJson[]; hasMore: boolean; nextBefore: number | null } {
  const conditions = ['m.channel_id = ?', 'm.thread_id IS NULL', "m.message_type = 'user'", 'm.published = 1', NOT_EXPIRED];
  const params: unknown[] = [query.channelId, query.nowMs];
  if (query.text) {
    conditions.push("m.content LIKE ? ESCAPE '\\'");
    params.push(`%${escapeLike(query.text)}%`);
  }
  if (query.before !== null) {
    conditions.push('m.id < ?');
    params.push(query.before);
  }
  if (query.from.length) {
    conditions.push(`(${query.from.map(() => '(u.username = ? COLLATE NOCASE OR u.display_name = ? COLLATE NOCASE)').join(' OR ')})`);
    for (const name of query.from) params.push(name, name);
  }
  const hasTypes = query.has.filter((type) => type in HAS_CONDITIONS);
  if (hasTypes.length) conditions.push(`(${hasTypes.map((type) => HAS_CONDITIONS[type]).join(' OR ')})`);
  if (query.mentions.length) {
    conditions.push(`(${query.mentions.map(() => "m.content LIKE ? ESCAPE '\\'").join(' OR ')})`);
    for (const name of query.mentions) params.push(`%@${escapeLike(name)}%`);
  }
  if (query.dateAfter !== null) {
    conditions.push('m.created_at >= ?');
    params.push(query.dateAfter);
  }
  if (query.dateBefore !== null) {
    conditions.push('m.created_at < ?');
    params.push(query.dateBefore);
  }
  const rows = db
    .prepare(`${SELECT_JOINED} WHERE ${conditions.join(' AND ')} ORDER BY m.id DESC LIMIT ?`)
    .all(...params, query.limit + 1) as JoinedRow[];
  const hasMore = rows.length > query.limit;
  const page = rows.slice(0, query.limit);
  return {
    results: page.map((row) => toJson(db, row)),
    hasMore,
    nextBefore: hasMore ? page[page.length - 1].id : null,
  };
}

/** Marks scheduled messages whose time has come as published, dated at their scheduled time; returns their ids. */
export function publishDueMessages(db: Db, now: number): number[] {
  return db.transaction(() => {
    const due = db.prepare('SELECT id FROM messages WHERE published = 0 AND scheduled_at <= ? ORDER BY scheduled_at, id').all(now) as { id: number }[];
    const publish = db.prepare('UPDATE messages SET published = 1, created_at = scheduled_at WHERE id = ?');
    for (const { id } of due) publish.run(id);
    return due.map(({ id }) => id);
  })();
}

/** When the user last posted in the channel, for slow mode; null when never. Deleting the post does not reset it. */
export function lastPostAt(db: Db, channelId: number, userId: number): number | null {
  const row = db.prepare('SELECT last_post_at FROM slowmode_marks WHERE channel_id = ? AND user_id = ?').get(channelId, userId) as { last_post_at: number } | undefined;
  return row?.last_post_at ?? null;
}

export function markPosted(db: Db, channelId: number, userId: number, at: number): void {
  db.prepare(
    `INSERT INTO slowmode_marks (channel_id, user_id, last_post_at) VALUES (?, ?, ?)
     ON CONFLICT (channel_id, user_id) DO UPDATE SET last_post_at = MAX(last_post_at, excluded.last_post_at)`,
  ).run(channelId, userId, at);
}

/** The user's message sent with this client nonce since `since`, if any. */
export function findMessageByNonce(db: Db, userId: number, nonce: string, since: number): MessageRow | undefined {
  return db
    .prepare('SELECT * FROM messages WHERE user_id = ? AND client_nonce = ? AND created_at >= ? ORDER BY id LIMIT 1')
    .get(userId, nonce, since) as MessageRow | undefined;
}

/** How many different emoji the message carries. */
export function distinctReactionCount(db: Db, messageId: number): number {
  return (db.prepare('SELECT COUNT(DISTINCT emoji) AS n FROM reactions WHERE message_id = ?').get(messageId) as { n: number }).n;
}

export function hasReactionEmoji(db: Db, messageId: number, emoji: string): boolean {
  return Boolean(db.prepare('SELECT 1 FROM reactions WHERE message_id = ? AND emoji = ? LIMIT 1').get(messageId, emoji));
}

export function editMessageContent(db: Db, id: number, content: string): void {
  db.prepare('UPDATE messages SET content = ?, edited = 1 WHERE id = ?').run(content, id);
}

export function deleteMessage(db: Db, id: number): void {
  db.prepare('DELETE FROM messages WHERE id = ?').run(id);
}

/** Removes the user's reaction with this emoji; false when there was none. */
export function removeReaction(db: Db, messageId: number, userId: number, emoji: string): boolean {
  return db.prepare('DELETE FROM reactions WHERE message_id = ? AND user_id = ? AND emoji = ?').run(messageId, userId, emoji).changes > 0;
}

export function addReaction(db: Db, messageId: number, userId: number, emoji: string, now: number): void {
  db.prepare('INSERT INTO reactions (message_id, user_id, emoji, created_at) VALUES (?, ?, ?, ?)').run(messageId, userId, emoji, now);
}

export interface RemovedMessage {
  id: number;
  channel_id: number;
  thread_id: number | null;
  user_id: number;
  published: number;
  attachments: Attachment[];
}

/** Deletes the voice messages whose expiry (milliseconds) is at or before `nowMs` and returns them. */
export function deleteExpiredVoiceMessages(db: Db, nowMs: number): RemovedMessage[] {
  return db.transaction(() => {
    const rows = db
      .prepare('SELECT id, channel_id, thread_id, user_id, published, attachments FROM messages WHERE voice_expires_at IS NOT NULL AND voice_expires_at <= ? ORDER BY id')
      .all(nowMs) as (Omit<RemovedMessage, 'attachments'> & { attachments: string })[];
    const remove = db.prepare('DELETE FROM messages WHERE id = ?');
    for (const row of rows) remove.run(row.id);
    return rows.map((row) => ({ ...row, attachments: parseList<Attachment>(row.attachments) }));
  })();
}
