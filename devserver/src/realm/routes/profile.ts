import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { notFound } from '../../shared/http-error.js';
import { presenceStatusSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { loadMember, requireMember } from '../access.js';
import { acceptDisplayName } from '../display-names.js';
import type { RealmContext } from '../context.js';
import { notifyPresence } from '../realtime.js';
import { roleIdsOf } from '../store/roles.js';
import { findUserById, OwnProfileColumn, setProfileColumn, UserRow } from '../store/users.js';
import { uploadPath } from '../store/uploads.js';
import { readFilePart, storeUpload } from '../upload-store.js';
import { userView } from '../views.js';

const imageUrl = z.url({ protocol: /^https?$/ }).max(1000);
const profileBody = z.object({
  display_name: z.string().trim().max(32).nullish(),
  bio: z.string().max(190).nullish(),
  customStatusText: z.string().max(128).nullish(),
});
const statusBody = z.object({ status: presenceStatusSchema });
const displayNameBody = z.object({ displayName: z.string().trim().max(32).nullish(), display_name: z.string().trim().max(32).nullish() });
const customStatusBody = z.object({ text: z.string().max(128).nullish(), customStatusText: z.string().max(128).nullish() });
const urlBody = z.object({ url: imageUrl });
const userParams = z.object({ userId: z.coerce.number().int().positive() });

function publicProfile(user: UserRow) {
  return {
    id: user.id,
    username: user.username,
    display_name: user.display_name,
    avatar: user.avatar,
    banner: user.banner,
    bio: user.bio,
    status: user.status,
    customStatusText: user.custom_status_text,
    accountType: user.account_type,
    isOwner: Boolean(user.is_owner),
    created_at: user.created_at,
  };
}

export function registerProfileRoutes(app: FastifyInstance, ctx: RealmContext) {
  const me = (userId: number) => userView(ctx.db, loadMember(ctx.db, findUserById(ctx.db, userId)!));
  const setColumn = (userId: number, column: OwnProfileColumn, value: string | null) => setProfileColumn(ctx.db, userId, column, value);

  app.get('/api/profile/me', async (request) => me(requireMember(ctx, request).user.id));

  app.put('/api/profile/me', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(profileBody, request.body);
    if (body.display_name !== undefined) setColumn(member.user.id, 'display_name', acceptDisplayName(ctx.db, member.user.id, body.display_name));
    if (body.bio !== undefined) setColumn(member.user.id, 'bio', body.bio || null);
    if (body.customStatusText !== undefined) setColumn(member.user.id, 'custom_status_text', body.customStatusText || null);
    return me(member.user.id);
  });

  app.put('/api/profile/me/status', async (request) => {
    const member = requireMember(ctx, request);
    setColumn(member.user.id, 'status', parseInput(statusBody, request.body).status);
    notifyPresence(ctx);
    return me(member.user.id);
  });

  app.put('/api/profile/me/display-name', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(displayNameBody, request.body);
    setColumn(member.user.id, 'display_name', acceptDisplayName(ctx.db, member.user.id, body.displayName ?? body.display_name));
    return me(member.user.id);
  });
  app.delete('/api/profile/me/display-name', async (request) => {
    const member = requireMember(ctx, request);
    setColumn(member.user.id, 'display_name', null);
    return me(member.user.id);
  });

  app.put('/api/profile/me/custom-status', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(customStatusBody, request.body);
    setColumn(member.user.id, 'custom_status_text', (body.customStatusText ?? body.text) || null);
    return me(member.user.id);
  });
  app.delete('/api/profile/me/custom-status', async (request) => {
    const member = requireMember(ctx, request);
    setColumn(member.user.id, 'custom_status_text', null);
    return me(member.user.id);
  });

  // An address is recorded as given and never fetched; an upload is stored here.
  for (const kind of ['avatar', 'banner'] as const) {
    app.post(`/api/profile/me/${kind}-url`, async (request) => {
      const member = requireMember(ctx, request);
      setColumn(member.user.id, kind, parseInput(urlBody, request.body).url);
      return me(member.user.id);
    });
    app.post(`/api/profile/me/${kind}`, async (request) => {
      const member = requireMember(ctx, request);
      const part = await readFilePart(ctx, request);
      const upload = await storeUpload(ctx, member, kind === 'avatar' ? 'avatars' : 'banners', part, { imagesOnly: true });
      setColumn(member.user.id, kind, uploadPath(upload));
      return me(member.user.id);
    });
    app.delete(`/api/profile/me/${kind}`, async (request) => {
      const member = requireMember(ctx, request);
      setColumn(member.user.id, kind, null);
      return me(member.user.id);
    });
  }

  app.get('/api/profile/:userId', async (request) => {
    requireMember(ctx, request);
    const { userId } = parseInput(userParams, request.params);
    const user = findUserById(ctx.db, userId);
    if (!user || user.left_at !== null) throw notFound('User not found');
    return publicProfile(user);
  });

  app.get('/api/profile/:userId/roles', async (request) => {
    requireMember(ctx, request);
    const { userId } = parseInput(userParams, request.params);
    const user = findUserById(ctx.db, userId);
    if (!user || user.left_at !== null) throw notFound('User not found');
    return { roleIds: roleIdsOf(ctx.db, user.id) };
  });
}
