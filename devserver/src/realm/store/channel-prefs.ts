import type { Db } from '../../shared/store/database.js';

export interface ChannelPrefsRow {
  channel_id: number;
  muted: number;
  last_read_at: number;
}

export interface ChannelPrefsChange {
  muted?: boolean;
  lastReadAt?: number;
}

/** Applies the change to the user's preferences for the channel and returns them. */
export function updateChannelPrefs(db: Db, userId: number, channelId: number, change: ChannelPrefsChange): ChannelPrefsRow {
  db.transaction(() => {
    db.prepare('INSERT OR IGNORE INTO channel_prefs (user_id, channel_id) VALUES (?, ?)').run(userId, channelId);
    if (change.muted !== undefined) {
      db.prepare('UPDATE channel_prefs SET muted = ? WHERE user_id = ? AND channel_id = ?').run(Number(change.muted), userId, channelId);
    }
    // A late or duplicated mark from another device must not move the read marker back.
    if (change.lastReadAt !== undefined) {
      db.prepare('UPDATE channel_prefs SET last_read_at = MAX(last_read_at, ?) WHERE user_id = ? AND channel_id = ?').run(change.lastReadAt, userId, channelId);
    }
  })();
  return db.prepare('SELECT channel_id, muted, last_read_at FROM channel_prefs WHERE user_id = ? AND channel_id = ?').get(userId, channelId) as ChannelPrefsRow;
}

export function listChannelPrefs(db: Db, userId: number): ChannelPrefsRow[] {
  return db.prepare('SELECT channel_id, muted, last_read_at FROM channel_prefs WHERE user_id = ?').all(userId) as ChannelPrefsRow[];
}
