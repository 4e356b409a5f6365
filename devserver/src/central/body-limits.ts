import { MB, RouteBodyLimit } from '../shared/body-limits.js';
import { PERSONAL_EXPRESSION_MAX_BYTES } from './routes/personal-expressions.js';

/**
 * Size limits of the central service's routes that take more than a small JSON body: profile
 * pictures 10 MB, each direct-message attachment 50 MB, personal notes (encrypted JSON) up to the
 * notebook's 10 MB quota.
 */
export const CENTRAL_BODY_LIMITS: readonly RouteBodyLimit[] = [
  { method: 'POST', url: '/api/profile/me/avatar', file: { bytes: 10 * MB } },
  { method: 'POST', url: '/api/profile/me/banner', file: { bytes: 10 * MB } },
  { method: 'POST', url: '/api/profile/personal-expressions/:type', file: { bytes: PERSONAL_EXPRESSION_MAX_BYTES } },
  { method: 'POST', url: '/api/dms/:otherUserId/send', file: { bytes: 50 * MB } },
  { method: 'POST', url: '/api/personal-notes', bodyBytes: 10 * MB },
  { method: 'PUT', url: '/api/personal-notes/:id', bodyBytes: 10 * MB },
];
