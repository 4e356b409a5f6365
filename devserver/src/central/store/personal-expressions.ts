import type { Db } from '../../shared/store/database.js';

export type PersonalKind = 'emote' | 'sticker';

export interface PersonalExpressionRow {
  id: number;
  account_id: number;
  kind: PersonalKind;
  animated: number;
  name: string;
  stored_name: string;
  mime: string;
  created_at: number;
}

const COLUMNS = 'id, account_id, kind, animated, name, stored_name, mime, created_at';

/** The account's expressions, oldest first. */
export function listPersonalExpressions(db: Db, accountId: number): PersonalExpressionRow[] {
  return db.prepare(`SELECT ${COLUMNS} FROM personal_expressions WHERE account_id = ? ORDER BY id`).all(accountId) as PersonalExpressionRow[];
}

export function countPersonalExpressions(db: Db, accountId: number, kind: PersonalKind): number {
  return (db.prepare('SELECT COUNT(*) AS n FROM personal_expressions WHERE account_id = ? AND kind = ?').get(accountId, kind) as { n: number }).n;
}

/** Another expression of the same account and kind already has the name. */
export function personalNameTaken(db: Db, accountId: number, kind: PersonalKind, name: string, exceptId = 0): boolean {
  return Boolean(db.prepare('SELECT 1 FROM personal_expressions WHERE account_id = ? AND kind = ? AND name = ? AND id != ?').get(accountId, kind, name, exceptId));
}

/** One expression, only when it belongs to the account. */
export function findOwnPersonalExpression(db: Db, accountId: number, id: number): PersonalExpressionRow | undefined {
  return db.prepare(`SELECT ${COLUMNS} FROM personal_expressions WHERE id = ? AND account_id = ?`).get(id, accountId) as PersonalExpressionRow | undefined;
}

export interface NewPersonalExpression {
  accountId: number;
  kind: PersonalKind;
  animated: boolean;
  name: string;
  storedName: string;
  mime: string;
  data: Buffer;
  createdAt: number;
}

/**
 * Adds the expression unless the account already holds `limit` of its kind; the count and the
 * insert run as one transaction, so two uploads at once cannot both take the last place.
 */
export function insertPersonalExpression(db: Db, expression: NewPersonalExpression, limit: number): number | null {
  return db.transaction(() => {
    if (countPersonalExpressions(db, expression.accountId, expression.kind) >= limit) return null;
    return Number(
      db
        .prepare('INSERT INTO personal_expressions (account_id, kind, animated, name, stored_name, mime, data, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)')
        .run(expression.accountId, expression.kind, expression.animated ? 1 : 0, expression.name, expression.storedName, expression.mime, expression.data, expression.createdAt)
        .lastInsertRowid,
    );
  })();
}

export function renamePersonalExpression(db: Db, accountId: number, id: number, name: string): boolean {
  return db.prepare('UPDATE personal_expressions SET name = ? WHERE id = ? AND account_id = ?').run(name, id, accountId).changes === 1;
}

export function deletePersonalExpression(db: Db, accountId: number, id: number): boolean {
  return db.prepare('DELETE FROM personal_expressions WHERE id = ? AND account_id = ?').run(id, accountId).changes === 1;
}

/** The stored image of a served file name. */
export function readPersonalFile(db: Db, storedName: string): { mime: string; data: Buffer } | undefined {
  return db.prepare('SELECT mime, data FROM personal_expressions WHERE stored_name = ?').get(storedName) as { mime: string; data: Buffer } | undefined;
}
