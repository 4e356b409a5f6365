import type { FastifyInstance } from 'fastify';
import { requireMember, requirePermission } from '../access.js';
import type { RealmContext } from '../context.js';
import { onlineUsers } from '../realtime.js';
import { rolesByUser } from '../store/roles.js';
import { activeMembers, UserRow } from '../store/users.js';

function memberEntry(user: UserRow, roleIds: number[], online: boolean) {
  return {
    id: user.id,
    username: user.username,
    display_name: user.display_name,
    avatar: user.avatar,
    status: online ? user.status : 'offline',
    online,
    accountType: user.account_type,
    isOwner: Boolean(user.is_owner),
    roleIds,
    created_at: user.created_at,
  };
}

export function registerUserRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.get('/api/users', async (request) => {
    requireMember(ctx, request);
    const roles = rolesByUser(ctx.db);
    const online = new Set(onlineUsers(ctx).map((user) => (user as { id: number }).id));
    return activeMembers(ctx.db).map((user) => memberEntry(user, roles.get(user.id) ?? [], online.has(user.id)));
  });

  app.get('/api/admin/users', async (request) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    const roles = rolesByUser(ctx.db);
    const online = new Set(onlineUsers(ctx).map((user) => (user as { id: number }).id));
    return {
      users: activeMembers(ctx.db).map((user) => ({
        ...memberEntry(user, roles.get(user.id) ?? [], online.has(user.id)),
        role: user.is_owner ? 'admin' : 'member',
      })),
    };
  });
}
