import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { inTransaction } from '../../shared/store/database.js';
import { conflict, forbidden, HttpError, unauthorized } from '../../shared/http-error.js';
import { hashPassword, verifyPassword } from '../../shared/passwords.js';
import { inviteCodeSchema, passwordSchema, usernameSchema } from '../../shared/schemas.js';
import { parseInput } from '../../shared/validate.js';
import { loadMember, requireMember } from '../access.js';
import { verifyCentralToken } from '../central-client.js';
import { cleanDisplayName, impersonatesUser } from '../display-names.js';
import type { RealmContext } from '../context.js';
import { disconnectUser, notifyPresence } from '../realtime.js';
import { claimOwnership, hasOwnerSetupToken, matchesOwnerSetupToken } from '../store/owner-setup.js';
import { redeemInvite } from '../store/invites.js';
import { audit } from '../admin/audit.js';
import { setOnboardingCompleted } from '../store/welcome.js';
import { readSettings } from '../store/settings.js';
import {
  findUserByCentralId,
  findUserById,
  findUserByName,
  freeUsername,
  hasOwner,
  insertUser,
  markLeft,
  markRejoined,
  nameTaken,
} from '../store/users.js';
import { authAnswer, issueRealmToken, userView } from '../views.js';

const registerBody = z.object({ username: usernameSchema, password: passwordSchema });
const loginBody = z.object({ username: z.string().min(1).max(64), password: z.string().min(1).max(256) });
const centralBody = z.object({ token: z.string().min(1).max(4096), inviteCode: inviteCodeSchema.nullish() });
const claimBody = z.object({ token: z.string().min(1).max(200) });

export function registerAuthRoutes(app: FastifyInstance, ctx: RealmContext) {
  app.post('/api/auth/register', async (request) => {
    const body = parseInput(registerBody, request.body);
    const settings = readSettings(ctx.db);
    if (!settings.registrationOpen || settings.mode === 'central_only') throw forbidden('Registration is closed on this server');
    if (nameTaken(ctx.db, body.username)) throw conflict('Username is already taken');
    const passwordHash = await hashPassword(body.password);
    const id = inTransaction(ctx.db, () => {
      if (nameTaken(ctx.db, body.username)) throw conflict('Username is already taken');
      const userId = insertUser(ctx.db, { username: body.username, passwordHash, accountType: 'local', createdAt: nowSeconds() });
      if (settings.welcomeBoardEnabled) setOnboardingCompleted(ctx.db, userId, false);
      return userId;
    });
    audit(ctx, 'MEMBER_JOIN', { actorId: id, targetType: 'user', targetId: id });
    return authAnswer(ctx, findUserById(ctx.db, id)!);
  });

  app.post('/api/auth/login', async (request) => {
    const body = parseInput(loginBody, request.body);
    if (readSettings(ctx.db).mode === 'central_only') throw forbidden('This server only accepts Wrenhold accounts');
    // Per name and address: a stranger failing someone's password locks out only the stranger.
    const failureKey = `${body.username.toLowerCase()}|${request.ip}`;
    if (ctx.loginFailures.isBlocked(failureKey)) throw new HttpError(429, 'Too many failed attempts. Wait a few minutes and try again.');
    const user = findUserByName(ctx.db, body.username);
    const passwordOk = await verifyPassword(body.password, user?.account_type === 'local' ? user.password_hash : null);
    if (!user || !passwordOk) {
      ctx.loginFailures.recordFailure(failureKey);
      throw unauthorized('Invalid username or password');
    }
    ctx.loginFailures.clear(failureKey);
    if (user.banned) throw forbidden('Banned from server');
    if (user.left_at !== null) markRejoined(ctx.db, user.id);
    return authAnswer(ctx, findUserById(ctx.db, user.id)!);
  });

  app.post('/api/auth/central', async (request) => {
    const body = parseInput(centralBody, request.body);
    if (readSettings(ctx.db).mode === 'decentral_only') {
      throw forbidden('Server your attempting to connect to is Decentralized Only, login/register directly with that server.');
    }
    const verdict = await verifyCentralToken(ctx.centralUrl(), body.token);
    if (verdict.kind === 'unreachable') throw new HttpError(503, 'Could not reach Wrenhold auth server.');
    if (verdict.kind === 'invalid') throw unauthorized('invalid token');
    const existing = findUserByCentralId(ctx.db, verdict.id);
    if (existing?.banned) throw forbidden('You were removed from this server.');
    const joining = !existing || existing.left_at !== null;
    const userId = inTransaction(ctx.db, () => {
      // An invite that was named must be good; it counts a use only when it brings someone in.
      if (joining && body.inviteCode) {
        const redeemed = redeemInvite(ctx.db, body.inviteCode, nowSeconds());
        if (redeemed === 'unknown') throw new HttpError(404, 'Invalid invite code');
        if (redeemed === 'spent') throw new HttpError(410, 'Invite expired or used up');
      }
      if (existing) {
        markRejoined(ctx.db, existing.id);
        return existing.id;
      }
      const username = freeUsername(ctx.db, verdict.username, `c${verdict.id}`);
      const displayName = cleanDisplayName(verdict.displayName);
      const newId = insertUser(ctx.db, {
        username,
        passwordHash: null,
        accountType: 'central',
        centralUserId: verdict.id,
        // A central name that reads as a member's user name here is left out rather than shown.
        displayName: displayName !== null && impersonatesUser(ctx.db, displayName, null) ? null : displayName,
        createdAt: nowSeconds(),
      });
      // Newcomers meet the welcome board when the realm has one.
      if (readSettings(ctx.db).welcomeBoardEnabled) setOnboardingCompleted(ctx.db, newId, false);
      return newId;
    });
    if (joining) audit(ctx, 'MEMBER_JOIN', { actorId: userId, targetType: 'user', targetId: userId, details: body.inviteCode ? { inviteCode: body.inviteCode } : {} });
    return authAnswer(ctx, findUserById(ctx.db, userId)!);
  });

  app.get('/api/auth/me', async (request) => {
    const member = requireMember(ctx, request);
    return { token: issueRealmToken(ctx, member), user: userView(ctx.db, member), ...userView(ctx.db, member) };
  });

  app.post('/api/auth/leave', async (request) => {
    const member = requireMember(ctx, request);
    if (member.isOwner) throw forbidden('The owner cannot leave the server');
    markLeft(ctx.db, member.user.id, nowSeconds());
    audit(ctx, 'MEMBER_LEAVE', { actorId: member.user.id, targetType: 'user', targetId: member.user.id });
    disconnectUser(ctx, member.user.id);
    notifyPresence(ctx);
    return { ok: true };
  });

  app.get('/api/auth/needs-admin', async () => ({ needsAdmin: !hasOwner(ctx.db) && hasOwnerSetupToken(ctx.db) }));

  app.post('/api/auth/claim-admin', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(claimBody, request.body);
    if (hasOwner(ctx.db)) throw conflict('This server already has an owner');
    if (!matchesOwnerSetupToken(ctx.db, body.token)) throw forbidden('Invalid admin token');
    claimOwnership(ctx.db, member.user.id);
    const user = findUserById(ctx.db, member.user.id)!;
    return { token: issueRealmToken(ctx, loadMember(ctx.db, user)), user: userView(ctx.db, loadMember(ctx.db, user)) };
  });
}
