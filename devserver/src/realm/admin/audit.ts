import { nowSeconds } from '../../shared/clock.js';
import type { RealmContext } from '../context.js';
import { Overwrite, toNumber } from '../permissions.js';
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

/** One entry per overwrite that was added, changed or removed at a channel or category. */
export function auditOverwriteChanges(ctx: RealmContext, actorId: number, scope: 'channel' | 'category', scopeId: number, before: Overwrite[], after: Overwrite[]): void {
  const key = (entry: Overwrite) => `${entry.target_type}:${entry.target_id}`;
  const shown = (entry: Overwrite | undefined) => (entry ? { allow: toNumber(entry.allow), deny: toNumber(entry.deny) } : null);
  const prefix = scope === 'channel' ? 'CHANNEL' : 'CATEGORY';
  const targets = new Map<string, { old?: Overwrite; now?: Overwrite }>();
  for (const entry of before) targets.set(key(entry), { old: entry });
  for (const entry of after) targets.set(key(entry), { ...targets.get(key(entry)), now: entry });
  for (const [target, { old, now }] of targets) {
    if (old && now && old.allow === now.allow && old.deny === now.deny) continue;
    const action = !old ? 'CREATE' : !now ? 'DELETE' : 'UPDATE';
    audit(ctx, `${prefix}_OVERWRITE_${action}`, { actorId, targetType: scope, targetId: scopeId, details: { target, before: shown(old), after: shown(now) } });
  }
}
