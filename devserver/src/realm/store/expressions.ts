import type { Db } from '../../shared/store/database.js';

export const EXPRESSION_TYPES = ['emotes', 'anim-emotes', 'stickers', 'anim-stickers'] as const;
export type ExpressionType = (typeof EXPRESSION_TYPES)[number];

export interface ExpressionRow {
  id: number;
  type: ExpressionType;
  name: string;
  file_url: string;
  created_by: number;
  created_at: number;
}

export function listExpressions(db: Db): ExpressionRow[] {
  return db.prepare('SELECT * FROM expressions ORDER BY type, name').all() as ExpressionRow[];
}

export function findExpression(db: Db, id: number): ExpressionRow | undefined {
  return db.prepare('SELECT * FROM expressions WHERE id = ?').get(id) as ExpressionRow | undefined;
}

export function countExpressions(db: Db, type: ExpressionType): number {
  return (db.prepare('SELECT COUNT(*) AS n FROM expressions WHERE type = ?').get(type) as { n: number }).n;
}

export function expressionNameTaken(db: Db, type: ExpressionType, name: string): boolean {
  return Boolean(db.prepare('SELECT 1 FROM expressions WHERE type = ? AND name = ?').get(type, name));
}

export function insertExpression(db: Db, row: Omit<ExpressionRow, 'id'>): number {
  return Number(
    db.prepare('INSERT INTO expressions (type, name, file_url, created_by, created_at) VALUES (?, ?, ?, ?, ?)').run(row.type, row.name, row.file_url, row.created_by, row.created_at)
      .lastInsertRowid,
  );
}

export function deleteExpression(db: Db, id: number): void {
  db.prepare('DELETE FROM expressions WHERE id = ?').run(id);
}
