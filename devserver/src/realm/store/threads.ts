import type { Db } from '../../shared/store/database.js';

export interface ThreadRow {
  id: number;
  channel_id: number;
  parent_message_id: number | null;
  name: string;
  created_by: number;
  created_at: number;
  archived: number;
  last_message_at: number | null;
  cover_image: string | null;
}

export interface ThreadAuthor {
  username: string;
  avatar: string | null;
  account_type: string;
  display_name: string | null;
}

export interface NewThread {
  channelId: number;
  parentMessageId: number | null;
  name: string;
  createdBy: number;
  createdAt: number;
  coverImage?: string | null;
}

export function findThread(db: Db, id: number): ThreadRow | undefined {
  return db.prepare('SELECT * FROM threads WHERE id = ?').get(id) as ThreadRow | undefined;
}

export function findThreadOfMessage(db: Db, parentMessageId: number): ThreadRow | undefined {
  return db.prepare('SELECT * FROM threads WHERE parent_message_id = ?').get(parentMessageId) as ThreadRow | undefined;
}

/** The channel's threads, the most recently active first; `archived` null means archived or not. */
export function listThreads(db: Db, channelId: number, archived: boolean | null): ThreadRow[] {
  return db
    .prepare('SELECT * FROM threads WHERE channel_id = ? AND (? IS NULL OR archived = ?) ORDER BY COALESCE(last_message_at, created_at) DESC')
    .all(channelId, archived === null ? null : Number(archived), Number(archived)) as ThreadRow[];
}

export function threadAuthor(db: Db, userId: number): ThreadAuthor | undefined {
  return db.prepare('SELECT username, avatar, account_type, display_name FROM users WHERE id = ?').get(userId) as ThreadAuthor | undefined;
}

export function threadMessageCount(db: Db, threadId: number): number {
  return (db.prepare('SELECT COUNT(*) AS n FROM messages WHERE thread_id = ?').get(threadId) as { n: number }).n;
}

export function insertThread(db: Db, thread: NewThread): ThreadRow {
  const result = db
    .prepare('INSERT INTO threads (channel_id, parent_message_id, name, created_by, created_at, last_message_at, cover_image) VALUES (?, ?, ?, ?, ?, ?, ?)')
    .run(thread.channelId, thread.parentMessageId, thread.name, thread.createdBy, thread.createdAt, thread.createdAt, thread.coverImage ?? null);
  return findThread(db, Number(result.lastInsertRowid))!;
}

export function renameThread(db: Db, id: number, name: string): void {
  db.prepare('UPDATE threads SET name = ? WHERE id = ?').run(name, id);
}

export function setThreadArchived(db: Db, id: number, archived: boolean): void {
  db.prepare('UPDATE threads SET archived = ? WHERE id = ?').run(Number(archived), id);
}

/** Deletes the thread with its messages; returns the ids of the messages that went with it. */
export function deleteThread(db: Db, id: number): number[] {
  return db.transaction(() => {
    const ids = (db.prepare('SELECT id FROM messages WHERE thread_id = ? ORDER BY id').all(id) as { id: number }[]).map((row) => row.id);
    db.prepare('DELETE FROM messages WHERE thread_id = ?').run(id);
    db.prepare('DELETE FROM threads WHERE id = ?').run(id);
    return ids;
  })();
}

/** Whether anyone but `userId` has written in the thread. */
export function othersWroteInThread(db: Db, threadId: number, userId: number): boolean {
  return Boolean(db.prepare('SELECT 1 FROM messages WHERE thread_id = ? AND (user_id IS NULL OR user_id != ?) LIMIT 1').get(threadId, userId));
}

/** Marks the thread active at `at`, for the order of thread lists. */
export function touchThread(db: Db, id: number, at: number): void {
  db.prepare('UPDATE threads SET last_message_at = ? WHERE id = ?').run(at, id);
}
