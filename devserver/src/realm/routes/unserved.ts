import type { FastifyInstance } from 'fastify';
import { requireMember } from '../access.js';
import type { RealmContext } from '../context.js';

/** The devserver has no media server: clients see a capability that is present but not enabled. */
export const NO_MEDIA_CAPABILITY = {
  enabled: false,
  configured: false,
  contexts: [],
  liveKitFallbackContexts: [],
  publicUrl: null,
  privacy: { label: 'No media server' },
  ingress: { whip: false, maxHeight: 0 },
};

/**
 * Areas the devserver does not serve (media) answer with empty
 * results, so a client that asks at start-up settles instead of reporting errors.
 */
export function registerUnservedRealmRoutes(app: FastifyInstance, ctx: RealmContext) {
  const empty = (path: string, answer: unknown) =>
    app.get(path, async (request) => {
      requireMember(ctx, request);
      return answer;
    });
  empty('/api/media/capabilities', { capability: NO_MEDIA_CAPABILITY });
}
