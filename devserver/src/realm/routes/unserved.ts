import type { FastifyInstance } from 'fastify';
import { requireMember } from '../access.js';
import type { RealmContext } from '../context.js';

/**
 * Areas the devserver does not serve (bots, welcome board, expressions) answer with empty
 * results, so a client that asks at start-up settles instead of reporting errors.
 */
export function registerUnservedRealmRoutes(app: FastifyInstance, ctx: RealmContext) {
  const empty = (path: string, answer: unknown) =>
    app.get(path, async (request) => {
      requireMember(ctx, request);
      return answer;
    });
  empty('/api/bots/commands', { commands: [] });
  empty('/api/bots/dms', []);
  empty('/api/welcome/settings', { enabled: false, welcome_board_enabled: false, rules: [], questions: [] });
  empty('/api/expressions', []);
  empty('/api/expressions/manifest', { emotes: [], stickers: [] });
}
