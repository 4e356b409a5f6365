import type { Db } from '../../shared/store/database.js';

/** The channel's pinned messages with their authors, the latest pin first. */
export function listPins(db: Db, channelId: number): unknown[] {
  return db
    .prepare(
      `SELECT p.message_id, p.pinned_by, p.pinned_at, m.content, m.created_at, m.user_id,
         CASE WHEN m.webhook_id IS NULL THEN u.username ELSE COALESCE(m.author_name, 'Webhook') END AS username,
         CASE WHEN m.webhook_id IS NULL THEN u.display_name ELSE m.author_name END AS display_name,
         CASE WHEN m.webhook_id IS NULL THEN u.avatar END AS avatar
       FROM pins p JOIN messages m ON m.id = p.message_id LEFT JOIN users u ON u.id = m.user_id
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
