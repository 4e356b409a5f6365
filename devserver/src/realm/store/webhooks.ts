import type { Db } from '../../shared/store/database.js';

export type WebhookScope = 'channel' | 'category';

export interface WebhookRow {
  id: number;
  scope_type: WebhookScope;
  scope_id: number;
  name: string;
  auth_mode: 'simple' | 'secured';
  enabled: number;
  inbound_enabled: number;
  outbound_enabled: number;
  callback_url: string | null;
  ip_lock_enabled: number;
  locked_ip: string | null;
  action_flags: string;
  secret: string;
  created_by: number;
  created_at: number;
}

export type WebhookFields = Omit<WebhookRow, 'id' | 'created_at' | 'created_by' | 'scope_type' | 'scope_id'>;

export function listWebhooks(db: Db, scope?: { type: WebhookScope; id: number }): WebhookRow[] {
  if (!scope) return db.prepare('SELECT * FROM webhooks ORDER BY id').all() as WebhookRow[];
  return db.prepare('SELECT * FROM webhooks WHERE scope_type = ? AND scope_id = ? ORDER BY id').all(scope.type, scope.id) as WebhookRow[];
}

export function findWebhook(db: Db, id: number): WebhookRow | undefined {
  return db.prepare('SELECT * FROM webhooks WHERE id = ?').get(id) as WebhookRow | undefined;
}

export function insertWebhook(db: Db, row: Omit<WebhookRow, 'id'>): number {
  return Number(
    db
      .prepare(
        `INSERT INTO webhooks (scope_type, scope_id, name, auth_mode, enabled, inbound_enabled, outbound_enabled, callback_url, ip_lock_enabled, locked_ip, action_flags, secret, created_by, created_at)
         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
      )
      .run(row.scope_type, row.scope_id, row.name, row.auth_mode, row.enabled, row.inbound_enabled, row.outbound_enabled, row.callback_url, row.ip_lock_enabled, row.locked_ip, row.action_flags, row.secret, row.created_by, row.created_at)
      .lastInsertRowid,
  );
}

export function updateWebhook(db: Db, id: number, row: WebhookFields): void {
  db.prepare(
    `UPDATE webhooks SET name = ?, auth_mode = ?, enabled = ?, inbound_enabled = ?, outbound_enabled = ?, callback_url = ?, ip_lock_enabled = ?, locked_ip = ?, action_flags = ?, secret = ?
     WHERE id = ?`,
  ).run(row.name, row.auth_mode, row.enabled, row.inbound_enabled, row.outbound_enabled, row.callback_url, row.ip_lock_enabled, row.locked_ip, row.action_flags, row.secret, id);
}

/** Binds a simple webhook to its first caller's address; false when another call got there first. */
export function lockWebhookIp(db: Db, id: number, ip: string): boolean {
  return db.prepare('UPDATE webhooks SET locked_ip = ? WHERE id = ? AND locked_ip IS NULL').run(ip, id).changes > 0;
}

export function deleteWebhook(db: Db, id: number): void {
  db.prepare('DELETE FROM webhooks WHERE id = ?').run(id);
}

/** Webhooks go with the channel or category they belong to. */
export function deleteWebhooksOf(db: Db, scope: WebhookScope, scopeId: number): void {
  db.prepare('DELETE FROM webhooks WHERE scope_type = ? AND scope_id = ?').run(scope, scopeId);
}
