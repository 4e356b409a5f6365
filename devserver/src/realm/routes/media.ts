import { randomBytes } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { forbidden, HttpError } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { signMediaToken } from '../../media/grants.js';
import type { MediaServerHandle } from '../../media/launcher.js';
import { canInChannel, type Member, requireMember } from '../access.js';
import type { RealmContext } from '../context.js';
import { findChannel } from '../store/channels.js';
import { formerMembers } from '../store/users.js';
import { voiceOf } from '../voice/index.js';

const PRIVACY = { label: 'Transport encrypted, SFU routed' };
const CONTEXTS = ['voice', 'theater'] as const;
const MAX_INGRESS_HEIGHT = 1080;
const TOKEN_LIFETIME_SECONDS = 6 * 60 * 60;
const STREAM_KEY_LIFETIME_SECONDS = 12 * 60 * 60;

const NO_MEDIA_SERVER = {
  enabled: false,
  configured: false,
  contexts: [] as string[],
  liveKitFallbackContexts: [] as string[],
  publicUrl: null as string | null,
  privacy: { label: 'No media server' },
  ingress: { whip: false, maxHeight: 0 },
};

let current: MediaServerHandle | null = null;

/** The realm's media capability: the local media server when it runs, else none. */
export function mediaCapability() {
  if (!current) return NO_MEDIA_SERVER;
  return {
    enabled: true,
    configured: true,
    contexts: [...CONTEXTS],
    liveKitFallbackContexts: [],
    publicUrl: current.url.replace(/^http/, 'ws'),
    privacy: PRIVACY,
    ingress: { whip: true, maxHeight: MAX_INGRESS_HEIGHT },
  };
}

const roomRef = z.object({ context: z.enum(CONTEXTS), channelId: z.coerce.number().int().positive() });
const ingressBody = roomRef.extend({
  video: z
    .object({
      height: z.number().int().positive().max(4320).optional(),
      fps: z.number().int().positive().max(240).optional(),
      bitrate: z.number().int().positive().optional(),
      simulcast: z.boolean().optional(),
    })
    .optional(),
});
const releaseBody = roomRef.extend({ ingressId: z.string().min(1).max(64) });

/** Ingresses handed out, so only their owner can release them. */
const ingresses = new Map<string, { userId: number; roomName: string }>();

/** Room names are per channel and context; every member of the channel meets there. */
const roomName = (context: string, channelId: number) => `${context}:${channelId}`;

function requireRoom(ctx: RealmContext, member: Member, context: (typeof CONTEXTS)[number], channelId: number) {
  const channel = findChannel(ctx.db, channelId);
  if (!channel || !canInChannel(ctx.db, member, channel, 'VIEW_CHANNELS')) throw new HttpError(404, 'Channel not found');
  if (channel.type !== context) throw new HttpError(400, `Channel is not a ${context} channel`, 'VALIDATION_FAILED');
  if (!canInChannel(ctx.db, member, channel, 'CONNECT_TO_VOICE')) throw forbidden('Missing permission: CONNECT_TO_VOICE');
  return channel;
}

function requireMediaServer(): MediaServerHandle {
  if (!current) throw new HttpError(503, 'No media server');
  return current;
}

/**
 * A media token for a voice or theater channel: HS256, signed with the media server's secret,
 * for the channel's room, with the member's publish sources. Refusals are thrown as HTTP errors.
 */
export function issueMediaToken(ctx: RealmContext, member: Member, input: unknown) {
  const body = parseInput(roomRef, input);
  const server = requireMediaServer();
  const channel = requireRoom(ctx, member, body.context, body.channelId);
  // Voice media follows the realm's voice state: only a member who joined the channel may enter its room.
  if (body.context === 'voice' && !voiceOf(ctx).isIn(member.user.id, channel.id)) throw forbidden('Join the voice channel first');
  const sources = ['microphone'];
  if (canInChannel(ctx.db, member, channel, 'CAMERA')) sources.push('camera');
  if (canInChannel(ctx.db, member, channel, 'SCREENSHARE')) sources.push('screen_share', 'screen_share_audio');
  const identity = String(member.user.id);
  const room = roomName(body.context, channel.id);
  const token = signMediaToken(
    server.secret,
    {
      identity,
      name: member.user.username,
      metadata: JSON.stringify({ userId: member.user.id, username: member.user.username }),
      video: { room, roomJoin: true, canPublish: true, canSubscribe: true, canPublishData: true, canPublishSources: sources },
    },
    TOKEN_LIFETIME_SECONDS,
  );
  return { ok: true, token, url: mediaCapability().publicUrl, roomName: room, identity, publishSources: sources, privacy: PRIVACY };
}

/**
 * Ends a member's media access when they are banned or kicked: their media tokens and the stream
 * keys of their ingresses are refused from now on, and their sessions end at once.
 */
export async function revokeMediaAccess(userId: number): Promise<void> {
  const grantIds: string[] = [];
  for (const [ingressId, ingress] of ingresses) {
    if (ingress.userId !== userId) continue;
    grantIds.push(ingressId);
    ingresses.delete(ingressId);
  }
  await current?.revoke([String(userId)], grantIds);
}

/**
 * A member left a voice channel (or was moved, disconnected or removed): their session in its
 * media room ends, and the grants they held for it stop working. The moment is taken here, before
 * the message reaches the media server, so a grant for a quick return is never caught by it.
 */
export function closeVoiceMediaSession(ctx: RealmContext, userId: number, channelId: number): void {
  current?.endDeparted(roomName('voice', channelId), String(userId), Date.now()).catch((error: Error) => ctx.logger.error(`ending a voice media session failed: ${error.message}`));
}

/**
 * At start the media server knows of no revocation, while tokens signed before a restart still
 * verify: those of everyone who is no longer a member are taken back again.
 */
export async function revokeFormerMembersMedia(ctx: RealmContext): Promise<void> {
  const identities = formerMembers(ctx.db).map((user) => String(user.id));
  if (identities.length) await current?.revoke(identities, []);
}

export function registerMediaRoutes(app: FastifyInstance, ctx: RealmContext, media: MediaServerHandle | null): void {
  current = media;

  app.get('/api/media/capabilities', async (request) => {
    requireMember(ctx, request);
    return { capability: mediaCapability() };
  });

  app.post('/api/media/token', async (request) => issueMediaToken(ctx, requireMember(ctx, request), request.body));

  app.post('/api/media/ingress/whip', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(ingressBody, request.body);
    const server = requireMediaServer();
    const channel = requireRoom(ctx, member, body.context, body.channelId);
    if (!canInChannel(ctx.db, member, channel, 'SCREENSHARE')) throw forbidden('Missing permission: SCREENSHARE');
    const ingressId = `IN_${randomBytes(9).toString('base64url')}`;
    const room = roomName(body.context, channel.id);
    const height = Math.min(body.video?.height ?? MAX_INGRESS_HEIGHT, MAX_INGRESS_HEIGHT);
    const fps = body.video?.fps ?? 30;
    const streamKey = signMediaToken(
      server.secret,
      {
        identity: `wrenhold-ingress:${member.user.id}:screen:${ingressId}`,
        name: member.user.username,
        metadata: JSON.stringify({ mediaRole: 'screen-share-ingress', userId: member.user.id, screenShareVideoTarget: { height, fps } }),
        video: { room, roomJoin: false, canPublish: true, canSubscribe: false, canPublishData: false, canPublishSources: ['screen_share', 'screen_share_audio'] },
        ingressId,
      },
      STREAM_KEY_LIFETIME_SECONDS,
    );
    ingresses.set(ingressId, { userId: member.user.id, roomName: room });
    // Simulcast is not offered by the local media server.
    return { ok: true, whip: { url: `${server.url}/whip`, streamKey }, ingress: { ingressId }, simulcast: false, roomName: room };
  });

  app.post('/api/media/ingress/whip/release', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(releaseBody, request.body);
    const server = requireMediaServer();
    const ingress = ingresses.get(body.ingressId);
    if (!ingress || ingress.userId !== member.user.id || ingress.roomName !== roomName(body.context, body.channelId)) return { ok: true, deleted: false };
    ingresses.delete(body.ingressId);
    const deleted = await server.releaseIngress(body.ingressId);
    return { ok: true, deleted };
  });
}
