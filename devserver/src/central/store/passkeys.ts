import type { Db } from '../../shared/store/database.js';

export interface PasskeyRow {
  id: string;
  account_id: number;
  name: string;
  public_key: string;
  counter: number;
  transports: string;
  device_id: string | null;
  created_at: number;
  last_used_at: number | null;
}

export function listPasskeys(db: Db, accountId: number): PasskeyRow[] {
  return db.prepare('SELECT * FROM passkeys WHERE account_id = ? ORDER BY created_at').all(accountId) as PasskeyRow[];
}

export function findPasskey(db: Db, id: string): PasskeyRow | undefined {
  return db.prepare('SELECT * FROM passkeys WHERE id = ?').get(id) as PasskeyRow | undefined;
}

export function insertPasskey(db: Db, row: Omit<PasskeyRow, 'last_used_at'>): void {
  db.prepare(
    'INSERT INTO passkeys (id, account_id, name, public_key, counter, transports, device_id, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
  ).run(row.id, row.account_id, row.name, row.public_key, row.counter, row.transports, row.device_id, row.created_at);
}

export function recordPasskeyUse(db: Db, id: string, counter: number, now: number): void {
  db.prepare('UPDATE passkeys SET counter = ?, last_used_at = ? WHERE id = ?').run(counter, now, id);
}

export function deletePasskey(db: Db, accountId: number, id: string): boolean {
  return db.prepare('DELETE FROM passkeys WHERE account_id = ? AND id = ?').run(accountId, id).changes > 0;
}
