import type { FastifyInstance } from 'fastify';
import { CentralContext, requireAccount } from '../context.js';

/**
 * Friends, direct messages, group chats and calls are not served by the devserver; their lists
 * answer empty so a signed-in client settles instead of reporting errors.
 */
export function registerUnservedCentralRoutes(app: FastifyInstance, ctx: CentralContext) {
  const empty = (path: string, answer: unknown) =>
    app.get(path, async (request) => {
      requireAccount(ctx, request);
      return answer;
    });
  empty('/api/friends', []);
  empty('/api/friends/requests', { incoming: [], outgoing: [] });
  empty('/api/dms/conversations', []);
  empty('/api/group-chats', []);
  empty('/api/calls/active', { activeCalls: [] });
  empty('/api/user-settings/pinned-dms', { pinnedDms: [] });
  empty('/api/desktop/update-channels', { channels: [] });
}
