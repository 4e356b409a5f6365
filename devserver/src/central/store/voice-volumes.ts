import type { Db } from '../../shared/store/database.js';

/** The stored map as JSON text, or undefined when the account never saved one. */
export function findVoiceVolumes(db: Db, accountId: number): string | undefined {
  const row = db.prepare('SELECT volumes FROM voice_user_volumes WHERE account_id = ?').get(accountId) as { volumes: string } | undefined;
  return row?.volumes;
}

export function saveVoiceVolumes(db: Db, accountId: number, volumes: string, now: number): void {
  db.prepare(
    `INSERT INTO voice_user_volumes (account_id, volumes, updated_at) VALUES (?, ?, ?)
     ON CONFLICT (account_id) DO UPDATE SET volumes = excluded.volumes, updated_at = excluded.updated_at`,
  ).run(accountId, volumes, now);
}
