import { MB, RouteBodyLimit } from '../shared/body-limits.js';
import { EXPRESSION_MAX_BYTES } from './routes/expressions.js';

/**
 * Size limits of the realm's routes that take more than a small JSON body. Pictures and chat files
 * follow the owner's settings; personal notes (kept here for local accounts) are encrypted JSON of up
 * to the notebook's 10 MB quota; theater uploads follow `theaterUploadMaxMb`.
 */
export const REALM_BODY_LIMITS: readonly RouteBodyLimit[] = [
  { method: 'POST', url: '/api/uploads/chat', file: { realmSetting: 'mediaMaxMb' } },
  { method: 'POST', url: '/api/profile/me/avatar', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/profile/me/banner', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/admin/server-icon', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/admin/server-banner', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/bots/:id/avatar', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/bots/:id/banner', file: { realmSetting: 'avatarMaxMb' } },
  { method: 'POST', url: '/api/expressions', file: { bytes: EXPRESSION_MAX_BYTES } },
  { method: 'POST', url: '/api/expressions/:type', file: { bytes: EXPRESSION_MAX_BYTES } },
  { method: 'POST', url: '/api/theater/:channelId/queue/upload', file: { realmSetting: 'theaterUploadMaxMb' } },
  { method: 'POST', url: '/api/personal-notes', bodyBytes: 10 * MB },
  { method: 'PUT', url: '/api/personal-notes/:id', bodyBytes: 10 * MB },
];
