import type { Db } from '../../shared/store/database.js';

/** The channel's pinned messages with their authors, the latest pin first. */
export function listPins(db: Db, channelId: number): unknown[] {
  return db
    .prepare(
      `SELECT p.message_id, p.pinned_by, p.pinned_at, m.content, m.created_at, m.user_id, u.username, u.display_name, u.avatar
       FROM pins p JOIN messages m ON m.id = p.message_id JOIN users u ON u.id = m.user_id
       WHERE p.channel_id = ? ORDER BY p.pinned_at DESC`,
    )
    .all(channelId);
}

/** Pins the message; pinning it again keeps the first pin. */
export function addPin(db: Db, channelId: number, messageId: number, pinnedBy: number, now: number): void {
  db.prepare('INSERT INTO pins (channel_id, message_id, pinned_by, pinned_at) VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING').run(channelId, messageId, pinnedBy, now);
}

/** False when the message was not pinned in the channel. */
export function removePin(db: Db, channelId: number, messageId: number): boolean {
  return db.prepare('DELETE FROM pins WHERE channel_id = ? AND message_id = ?').run(channelId, messageId).changes > 0;
}
