import { createHash, randomBytes, timingSafeEqual } from 'node:crypto';
import type { Db } from '../../shared/store/database.js';

const KEY = 'owner_setup_token_hash';
const hash = (token: string) => createHash('sha256').update(token, 'utf8').digest();

/** Creates the one-time owner setup token; only its hash is stored. Returns the token to show once. */
export function createOwnerSetupToken(db: Db): string {
  const token = randomBytes(24).toString('base64url');
  db.prepare('INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value').run(
    KEY,
    JSON.stringify(hash(token).toString('hex')),
  );
  return token;
}

export function hasOwnerSetupToken(db: Db): boolean {
  return Boolean(db.prepare('SELECT 1 FROM settings WHERE key = ?').get(KEY));
}

export function matchesOwnerSetupToken(db: Db, token: string): boolean {
  const row = db.prepare('SELECT value FROM settings WHERE key = ?').get(KEY) as { value: string } | undefined;
  if (!row) return false;
  const expected = Buffer.from(JSON.parse(row.value) as string, 'hex');
  const given = hash(token);
  return expected.length === given.length && timingSafeEqual(expected, given);
}

export function consumeOwnerSetupToken(db: Db): void {
  db.prepare('DELETE FROM settings WHERE key = ?').run(KEY);
}

/** Makes the user the owner and uses up the setup token, together. */
export function claimOwnership(db: Db, userId: number): void {
  db.transaction(() => {
    db.prepare('UPDATE users SET is_owner = 1 WHERE id = ?').run(userId);
    consumeOwnerSetupToken(db);
  })();
}
