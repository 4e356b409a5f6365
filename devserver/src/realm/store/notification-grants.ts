import type { Db } from '../../shared/store/database.js';

export interface NotificationGrant {
  id: string;
  userId: number;
  centralUserId: number | null;
  grantJson: string;
  createdAt: number;
}

/** Keeps the first copy of a grant; a grant sent again changes nothing. */
export function insertNotificationGrant(db: Db, grant: NotificationGrant): void {
  db.prepare(
    `INSERT INTO notification_grants (id, user_id, central_user_id, grant_json, created_at) VALUES (?, ?, ?, ?, ?)
     ON CONFLICT (id) DO NOTHING`,
  ).run(grant.id, grant.userId, grant.centralUserId, grant.grantJson, grant.createdAt);
}
