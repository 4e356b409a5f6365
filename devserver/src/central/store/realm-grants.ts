import type { Db } from '../../shared/store/database.js';

export interface RealmGrant {
  id: string;
  accountId: number;
  realmUrl: string;
  realmFingerprint: string;
  createdAt: number;
}

export function insertRealmGrant(db: Db, grant: RealmGrant): void {
  db.prepare('INSERT INTO realm_grants (id, account_id, realm_url, realm_fingerprint, created_at) VALUES (?, ?, ?, ?, ?)').run(
    grant.id,
    grant.accountId,
    grant.realmUrl,
    grant.realmFingerprint,
    grant.createdAt,
  );
}
