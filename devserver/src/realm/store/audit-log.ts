import type { Db } from '../../shared/store/database.js';

export interface AuditEntry {
  id: number;
  action_type: string;
  moderator_id: number | null;
  target_type: string | null;
  target_id: string | null;
  details: Record<string, unknown>;
  created_at: number;
}

interface AuditRow extends Omit<AuditEntry, 'details'> {
  details: string;
}

export interface NewAuditEntry {
  actionType: string;
  moderatorId: number | null;
  targetType?: string | null;
  targetId?: string | number | null;
  details?: Record<string, unknown>;
  createdAt: number;
}

export function insertAuditEntry(db: Db, entry: NewAuditEntry): void {
  db.prepare('INSERT INTO audit_log (action_type, moderator_id, target_type, target_id, details, created_at) VALUES (?, ?, ?, ?, ?, ?)').run(
    entry.actionType,
    entry.moderatorId,
    entry.targetType ?? null,
    entry.targetId === undefined || entry.targetId === null ? null : String(entry.targetId),
    JSON.stringify(entry.details ?? {}),
    entry.createdAt,
  );
}

export interface AuditQuery {
  actionTypes: string[];
  actorId: number | null;
  after: number | null;
  before: number | null;
  /** Id of the last entry of the previous page; entries come newest first. */
  cursor: number | null;
  limit: number;
}

function parseDetails(text: string): Record<string, unknown> {
  try {
    const value = JSON.parse(text);
    return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
  } catch {
    return {};
  }
}

/** One page, newest first; every value from the query is a bound parameter. */
export function queryAuditLog(db: Db, query: AuditQuery): { entries: AuditEntry[]; total: number; cursor: number | null } {
  const conditions: string[] = [];
  const params: unknown[] = [];
  if (query.actionTypes.length) {
    conditions.push(`action_type IN (${query.actionTypes.map(() => '?').join(', ')})`);
    params.push(...query.actionTypes);
  }
  if (query.actorId !== null) {
    conditions.push('moderator_id = ?');
    params.push(query.actorId);
  }
  if (query.after !== null) {
    conditions.push('created_at >= ?');
    params.push(query.after);
  }
  if (query.before !== null) {
    conditions.push('created_at <= ?');
    params.push(query.before);
  }
  const where = conditions.length ? `WHERE ${conditions.join(' AND ')}` : '';
  const total = (db.prepare(`SELECT COUNT(*) AS n FROM audit_log ${where}`).get(...params) as { n: number }).n;
  const pageWhere = query.cursor !== null ? `${where ? `${where} AND` : 'WHERE'} id < ?` : where;
  const pageParams = query.cursor !== null ? [...params, query.cursor] : params;
  const rows = db.prepare(`SELECT * FROM audit_log ${pageWhere} ORDER BY id DESC LIMIT ?`).all(...pageParams, query.limit + 1) as AuditRow[];
  const page = rows.slice(0, query.limit).map((row) => ({ ...row, details: parseDetails(row.details) }));
  return { entries: page, total, cursor: rows.length > query.limit ? page[page.length - 1].id : null };
}

/** Drops entries older than `cutoff`. */
export function pruneAuditLog(db: Db, cutoff: number): void {
  db.prepare('DELETE FROM audit_log WHERE created_at < ?').run(cutoff);
}
