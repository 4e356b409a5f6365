import type { Db } from '../../shared/store/database.js';

/** The client's encrypted server list, kept as opaque text. */
export interface ServerListRow {
  payload: string;
  iv: string;
  updated_at: number;
}

export function findServerList(db: Db, accountId: number): ServerListRow | undefined {
  return db.prepare('SELECT payload, iv, updated_at FROM server_lists WHERE account_id = ?').get(accountId) as ServerListRow | undefined;
}

export function saveServerList(db: Db, accountId: number, payload: string, iv: string, now: number): void {
  db.prepare(
    `INSERT INTO server_lists (account_id, payload, iv, updated_at) VALUES (?, ?, ?, ?)
     ON CONFLICT (account_id) DO UPDATE SET payload = excluded.payload, iv = excluded.iv, updated_at = excluded.updated_at`,
  ).run(accountId, payload, iv, now);
}
