import type { Db } from '../../shared/store/database.js';
import { fromNumber, Overwrite, toNumber } from '../permissions.js';

export const CHANNEL_TYPES = ['basic', 'media', 'voice', 'announcement', 'forum', 'theater', 'rules'] as const;
export type ChannelType = (typeof CHANNEL_TYPES)[number];

export interface ChannelRow {
  id: number;
  name: string;
  description: string;
  type: ChannelType;
  category_id: number | null;
  position: number;
  nsfw: number;
  slowmode: number;
  settings: string;
  created_at: number;
}

export interface CategoryRow {
  id: number;
  name: string;
  position: number;
}

export const DEFAULT_CHANNEL_SETTINGS = {
  userLimit: 0,
  bitrate: 64000,
  videoQualityMode: '720p',
  defaultFramerate: 60,
  threadAutoArchive: 1440,
  threadCooldown: 0,
  forumLayout: 'user_choice',
  allowDisplayName: true,
};

export function findChannel(db: Db, id: number): ChannelRow | undefined {
  return db.prepare('SELECT * FROM channels WHERE id = ?').get(id) as ChannelRow | undefined;
}

export function listChannels(db: Db): ChannelRow[] {
  return db.prepare('SELECT * FROM channels ORDER BY position, id').all() as ChannelRow[];
}

export function findCategory(db: Db, id: number): CategoryRow | undefined {
  return db.prepare('SELECT * FROM categories WHERE id = ?').get(id) as CategoryRow | undefined;
}

export function listCategories(db: Db): CategoryRow[] {
  return db.prepare('SELECT * FROM categories ORDER BY position, id').all() as CategoryRow[];
}

export function channelSettings(row: ChannelRow) {
  let stored: Record<string, unknown> = {};
  try {
    stored = JSON.parse(row.settings);
  } catch {
    stored = {};
  }
  return { ...DEFAULT_CHANNEL_SETTINGS, ...stored, slowmode: row.slowmode, nsfw: Boolean(row.nsfw) };
}

export type OverwriteScope = 'channel' | 'category';

export function readOverwrites(db: Db, scope: OverwriteScope, scopeId: number): Overwrite[] {
  const rows = db
    .prepare('SELECT target_type, target_id, allow, deny FROM overwrites WHERE scope_type = ? AND scope_id = ? ORDER BY target_type, target_id')
    .all(scope, scopeId) as { target_type: 'role' | 'user'; target_id: number; allow: number; deny: number }[];
  return rows.map((row) => ({ ...row, allow: fromNumber(row.allow), deny: fromNumber(row.deny) }));
}

/** Replaces a scope's overwrites; entries with nothing allowed or denied are dropped. */
export function replaceOverwrites(db: Db, scope: OverwriteScope, scopeId: number, entries: Overwrite[]): void {
  db.transaction(() => {
    db.prepare('DELETE FROM overwrites WHERE scope_type = ? AND scope_id = ?').run(scope, scopeId);
    const insert = db.prepare('INSERT INTO overwrites (scope_type, scope_id, target_type, target_id, allow, deny) VALUES (?, ?, ?, ?, ?, ?)');
    for (const entry of entries) {
      if (entry.allow === 0n && entry.deny === 0n) continue;
      insert.run(scope, scopeId, entry.target_type, entry.target_id, toNumber(entry.allow), toNumber(entry.deny));
    }
  })();
}

export function publicOverwrites(entries: Overwrite[]) {
  return entries.map((entry) => ({ target_type: entry.target_type, target_id: entry.target_id, allow: toNumber(entry.allow), deny: toNumber(entry.deny) }));
}

/** Adds a category after the last one; returns its id. */
export function insertCategory(db: Db, name: string): number {
  const position = (db.prepare('SELECT COALESCE(MAX(position), -1) + 1 AS next FROM categories').get() as { next: number }).next;
  return Number(db.prepare('INSERT INTO categories (name, position) VALUES (?, ?)').run(name, position).lastInsertRowid);
}

export function updateCategory(db: Db, id: number, name: string, position: number): void {
  db.prepare('UPDATE categories SET name = ?, position = ? WHERE id = ?').run(name, position, id);
}

/** Deletes the category and its overwrites; its channels stay, outside any category. */
export function deleteCategory(db: Db, id: number): void {
  db.transaction(() => {
    db.prepare("DELETE FROM overwrites WHERE scope_type = 'category' AND scope_id = ?").run(id);
    db.prepare('UPDATE channels SET category_id = NULL WHERE category_id = ?').run(id);
    db.prepare('DELETE FROM categories WHERE id = ?').run(id);
  })();
}

export interface NewChannel {
  name: string;
  description: string;
  type: ChannelType;
  categoryId: number | null;
  settings: string;
  createdAt: number;
  slowmode?: number;
}

/** Adds a channel after the last one; returns its id. */
export function insertChannel(db: Db, channel: NewChannel): number {
  const position = (db.prepare('SELECT COALESCE(MAX(position), -1) + 1 AS next FROM channels').get() as { next: number }).next;
  const result = db
    .prepare('INSERT INTO channels (name, description, type, category_id, position, settings, slowmode, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)')
    .run(channel.name, channel.description, channel.type, channel.categoryId, position, channel.settings, channel.slowmode ?? 0, channel.createdAt);
  return Number(result.lastInsertRowid);
}

/** Stores every editable column of the channel as given. */
export function updateChannel(db: Db, channel: Omit<ChannelRow, 'created_at'>): void {
  db.prepare(
    `UPDATE channels SET name = ?, description = ?, type = ?, category_id = ?, position = ?, nsfw = ?, slowmode = ?, settings = ? WHERE id = ?`,
  ).run(
    channel.name,
    channel.description,
    channel.type,
    channel.category_id,
    channel.position,
    channel.nsfw,
    channel.slowmode,
    channel.settings,
    channel.id,
  );
}

export function updateChannelSettings(db: Db, id: number, slowmode: number, nsfw: number, settings: string): void {
  db.prepare('UPDATE channels SET slowmode = ?, nsfw = ?, settings = ? WHERE id = ?').run(slowmode, nsfw, settings, id);
}

/** Deletes the channel with its overwrites. */
export function deleteChannel(db: Db, id: number): void {
  db.transaction(() => {
    db.prepare("DELETE FROM overwrites WHERE scope_type = 'channel' AND scope_id = ?").run(id);
    db.prepare('DELETE FROM channels WHERE id = ?').run(id);
  })();
}

/** Copies the channel, overwrites included, to the position after it; returns the copy's id. */
export function duplicateChannel(db: Db, channel: ChannelRow, now: number): number {
  return db.transaction(() => {
    const result = db
      .prepare('INSERT INTO channels (name, description, type, category_id, position, nsfw, slowmode, settings, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)')
      .run(channel.name, channel.description, channel.type, channel.category_id, channel.position + 1, channel.nsfw, channel.slowmode, channel.settings, now);
    const copy = Number(result.lastInsertRowid);
    replaceOverwrites(db, 'channel', copy, readOverwrites(db, 'channel', channel.id));
    return copy;
  })();
}
