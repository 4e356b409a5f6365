import { nowSeconds } from '../../shared/clock.js';
import type { RealmContext } from '../context.js';
import { insertAuditEntry, pruneAuditLog } from '../store/audit-log.js';
import { readSettings } from '../store/settings.js';

export interface AuditAction {
  /** The acting member; null for actions of the realm itself. */
  actorId: number | null;
  targetType?: 'user' | 'channel' | 'category' | 'role' | 'invite' | 'webhook' | 'bot' | 'expression' | 'server' | null;
  targetId?: string | number | null;
  details?: Record<string, unknown>;
}

/** Records an action the realm carried out, and lets entries beyond the retention age fall away. */
export function audit(ctx: RealmContext, actionType: string, action: AuditAction): void {
  const now = nowSeconds();
  insertAuditEntry(ctx.db, {
    actionType,
    moderatorId: action.actorId,
    targetType: action.targetType ?? null,
    targetId: action.targetId ?? null,
    details: action.details ?? {},
    createdAt: now,
  });
  const days = readSettings(ctx.db).auditRetentionDays;
  if (days) pruneAuditLog(ctx.db, now - days * 24 * 3600);
}

/** The fields whose values differ, as { field: { before, after } }. */
export function changesBetween(before: Record<string, unknown>, after: Record<string, unknown>): Record<string, { before: unknown; after: unknown }> {
  const changes: Record<string, { before: unknown; after: unknown }> = {};
  for (const key of Object.keys(after)) {
    if (after[key] === undefined) continue;
    if (JSON.stringify(before[key]) !== JSON.stringify(after[key])) changes[key] = { before: before[key] ?? null, after: after[key] };
  }
  return changes;
}
