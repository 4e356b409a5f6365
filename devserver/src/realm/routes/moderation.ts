import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { forbidden } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { requireMember, requirePermission } from '../access.js';
import { audit, changesBetween } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { queryAuditLog } from '../store/audit-log.js';
import { readSettings, writeSettings } from '../store/settings.js';
import { findUserById } from '../store/users.js';

const moderationBody = z.object({
  banned_words: z.array(z.string().max(100)).max(1000),
  default_slowmode: z.number().int().min(0).max(3600),
  timeout_defaults: z.record(z.string(), z.unknown()).optional(),
});
const listParam = z
  .string()
  .max(2000)
  .transform((text) => text.split(',').map((part) => part.trim()).filter(Boolean))
  .pipe(z.array(z.string().regex(/^[A-Za-z_]{1,64}$/)).max(100));
const auditQuery = z.object({
  limit: z.coerce.number().int().min(1).max(200).default(50),
  action_types: listParam.optional(),
  actor_id: z.coerce.number().int().positive().optional(),
  after: z.coerce.number().int().min(0).optional(),
  before: z.coerce.number().int().min(0).optional(),
  cursor: z.coerce.number().int().positive().optional(),
});
const retentionBody = z.object({ retention_days: z.union([z.literal(30), z.literal(90), z.literal(365), z.null()]) });

function moderationSettings(ctx: RealmContext) {
  const settings = readSettings(ctx.db);
  return { banned_words: settings.bannedWords, default_slowmode: settings.defaultSlowmode, timeout_defaults: settings.timeoutDefaults };
}

/** Trimmed, non-blank, each once (ignoring case), in the order given. */
function cleanWordList(words: string[]): string[] {
  const seen = new Set<string>();
  const result: string[] = [];
  for (const word of words.map((entry) => entry.trim()).filter(Boolean)) {
    if (seen.has(word.toLowerCase())) continue;
    seen.add(word.toLowerCase());
    result.push(word);
  }
  return result;
}

export function registerModerationRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/moderation/settings', async (request) => {
    requirePermission(requireMember(ctx, request), 'MANAGE_ROLES');
    return moderationSettings(ctx);
  });

  app.put('/api/moderation/settings', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const body = parseInput(moderationBody, request.body);
    const before = moderationSettings(ctx);
    writeSettings(ctx.db, {
      bannedWords: cleanWordList(body.banned_words),
      defaultSlowmode: body.default_slowmode,
      timeoutDefaults: body.timeout_defaults ?? before.timeout_defaults,
    });
    const after = moderationSettings(ctx);
    audit(ctx, 'MODERATION_SETTINGS_UPDATE', { actorId: member.user.id, targetType: 'server', details: { changes: changesBetween(before, after) } });
    return after;
  });

  app.get('/api/moderation/audit-log', async (request) => {
    requirePermission(requireMember(ctx, request), 'VIEW_AUDIT_LOG');
    const query = parseInput(auditQuery, request.query ?? {}, 'query');
    const page = queryAuditLog(ctx.db, {
      actionTypes: query.action_types ?? [],
      actorId: query.actor_id ?? null,
      after: query.after ?? null,
      before: query.before ?? null,
      cursor: query.cursor ?? null,
      limit: query.limit,
    });
    const users: Record<string, { display_name: string | null; username: string; avatar: string | null }> = {};
    for (const entry of page.entries) {
      const ids = [entry.moderator_id, entry.target_type === 'user' ? Number(entry.target_id) : null];
      for (const id of ids) {
        if (id === null || !Number.isInteger(id) || users[id]) continue;
        const user = findUserById(ctx.db, id);
        if (user) users[id] = { display_name: user.display_name, username: user.username, avatar: user.avatar };
      }
    }
    return { logs: page.entries, users, cursor: page.cursor, total: page.total };
  });

  app.get('/api/moderation/audit-log/retention', async (request) => {
    requirePermission(requireMember(ctx, request), 'VIEW_AUDIT_LOG');
    return { retention_days: readSettings(ctx.db).auditRetentionDays };
  });

  app.put('/api/moderation/audit-log/retention', async (request) => {
    const member = requireMember(ctx, request);
    if (!member.isOwner) throw forbidden('Only the owner can change how long the audit log is kept');
    const body = parseInput(retentionBody, request.body);
    const before = readSettings(ctx.db).auditRetentionDays;
    writeSettings(ctx.db, { auditRetentionDays: body.retention_days });
    audit(ctx, 'AUDIT_RETENTION_UPDATE', { actorId: member.user.id, targetType: 'server', details: { before, after: body.retention_days } });
    return { retention_days: body.retention_days };
  });
}
