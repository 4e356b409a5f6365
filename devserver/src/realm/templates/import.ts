import { nowSeconds } from '../../shared/clock.js';
import { inTransaction } from '../../shared/store/database.js';
import type { RealmContext } from '../context.js';
import { toNumber } from '../permissions.js';
import { deleteCategory, deleteChannel, insertCategory, insertChannel, listCategories, listChannels } from '../store/channels.js';
import { deleteRole, insertRole, listRoles } from '../store/roles.js';
import { writeSettings } from '../store/settings.js';
import { deleteWebhooksOf } from '../store/webhooks.js';
import type { ImportPlan } from './validate.js';

export interface ImportReport {
  roles: string[];
  categories: string[];
  channels: string[];
}

/**
 * Replaces the realm's structure with the plan: the old channels, categories and roles (except the
 * default role) go in one step; then the new ones are made one by one. When a step fails the realm
 * keeps what was made so far, and the report says what that is.
 */
export function runImport(ctx: RealmContext, plan: ImportPlan): { ok: true; created: ImportReport } | { ok: false; error: string; created: ImportReport } {
  const created: ImportReport = { roles: [], categories: [], channels: [] };
  inTransaction(ctx.db, () => {
    for (const channel of listChannels(ctx.db)) {
      deleteWebhooksOf(ctx.db, 'channel', channel.id);
      deleteChannel(ctx.db, channel.id);
    }
    for (const category of listCategories(ctx.db)) {
      deleteWebhooksOf(ctx.db, 'category', category.id);
      deleteCategory(ctx.db, category.id);
    }
    for (const role of listRoles(ctx.db)) if (!role.is_default) deleteRole(ctx.db, role.id);
    writeSettings(ctx.db, { name: plan.name.length >= 2 ? plan.name : 'Imported Server', description: plan.description });
  });
  try {
    plan.roles.forEach((role, index) => {
      insertRole(ctx.db, {
        name: role.name, color: role.color, permissions: toNumber(role.permissions), position: index + 1,
        mentionable: Number(role.mentionable), hoist: Number(role.hoist), category_id: null, style_type: 'solid', style_colors: null,
      });
      created.roles.push(role.name);
    });
    const categoryIds = new Map<string, number>();
    for (const category of plan.categories) {
      const id = insertCategory(ctx.db, category.name);
      if (category.id) categoryIds.set(category.id, id);
      created.categories.push(category.name);
    }
    for (const channel of plan.channels) {
      insertChannel(ctx.db, {
        name: channel.name,
        description: channel.topic,
        type: channel.kind === 'voice' ? 'voice' : 'basic',
        categoryId: channel.parentId ? categoryIds.get(channel.parentId) ?? null : null,
        settings: '{}',
        createdAt: nowSeconds(),
      });
      created.channels.push(channel.name);
    }
    return { ok: true, created };
  } catch (error) {
    ctx.logger.error(`template import stopped: ${(error as Error).message}`);
    return { ok: false, error: `The import stopped halfway: ${(error as Error).message}`, created };
  }
}
