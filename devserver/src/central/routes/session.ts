import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { conflict, HttpError, unauthorized } from '../../shared/http-error.js';
import { usernameSchema } from '../../shared/schemas.js';
import { bearerToken } from '../../shared/tokens.js';
import { parseInput } from '../../shared/validate.js';
import { RECOMMENDED_CLIENT_VERSION } from '../../shared/version.js';
import { publicAccount, syncKeyFor } from '../accounts.js';
import { claimTotpStep, findAccountByName } from '../store/accounts.js';
import { completeRegistration, findPendingRegistration, startRegistration } from '../store/registrations.js';
import { accountForToken, CentralContext, issueCentralToken } from '../context.js';
import { checkTotp, enrolmentQrCode, newTotpSecret } from '../totp.js';

const PENDING_REGISTRATION_SECONDS = 15 * 60;

const loginBody = z.object({
  username: z.string().min(1).max(64),
  totpCode: z.string().regex(/^[0-9a-fA-F]{1,64}$/, 'must be a 6-digit code or a 64-character backup code'),
});
const refreshBody = z.object({ token: z.string().max(4096).optional() }).optional();
const registerStartBody = z.object({ username: usernameSchema, captchaToken: z.string().max(4096).nullish() });
const registerConfirmBody = z.object({ pendingId: z.uuid(), totpCode: z.string().regex(/^\d{6}$/, 'must be 6 digits') });

export function registerSessionRoutes(app: FastifyInstance, ctx: CentralContext) {
  app.get('/health', async () => ({ ok: true }));

  app.get('/api/version', async () => ({ version: RECOMMENDED_CLIENT_VERSION }));

  // The devserver runs no captcha: registration is local and needs none.
  app.get('/api/register/hcaptcha-config', async () => ({ enabled: false, siteKey: '' }));

  app.post('/api/login', async (request) => {
    const body = parseInput(loginBody, request.body);
    const failureKey = body.username.toLowerCase();
    if (ctx.loginFailures.isBlocked(failureKey)) {
      throw new HttpError(429, 'Too many failed attempts. Wait a few minutes and try again.');
    }
    const account = findAccountByName(ctx.db, body.username);
    const step = account ? await checkTotp(account.totp_secret, body.totpCode, account.last_totp_step) : null;
    if (!account || step === null) {
      ctx.loginFailures.recordFailure(failureKey);
      throw unauthorized('Invalid username or 2FA code');
    }
    // Only one sign-in may use a code: the step is stored before the token is handed out.
    if (!claimTotpStep(ctx.db, account.id, step)) throw unauthorized('Invalid username or 2FA code');
    ctx.loginFailures.clear(failureKey);
    return {
      token: issueCentralToken(ctx, account),
      user: publicAccount(account),
      syncKey: syncKeyFor(ctx.secret, account.id),
    };
  });

  app.post('/api/login/refresh', async (request) => {
    const body = parseInput(refreshBody, request.body ?? undefined);
    const account = accountForToken(ctx, bearerToken(request.headers.authorization) ?? body?.token ?? null);
    if (!account) throw unauthorized('invalid token');
    return { token: issueCentralToken(ctx, account) };
  });

  app.post('/api/register/start', async (request) => {
    const body = parseInput(registerStartBody, request.body);
    if (findAccountByName(ctx.db, body.username)) throw conflict('Username is already taken');
    const pendingId = randomUUID();
    const secret = newTotpSecret();
    const now = nowSeconds();
    startRegistration(ctx.db, { id: pendingId, username: body.username, totp_secret: secret }, now, now - PENDING_REGISTRATION_SECONDS);
    return { pendingId, qrCode: await enrolmentQrCode(body.username, secret), manualCode: secret };
  });

  app.post('/api/register/confirm', async (request) => {
    const body = parseInput(registerConfirmBody, request.body);
    const pending = findPendingRegistration(ctx.db, body.pendingId, nowSeconds() - PENDING_REGISTRATION_SECONDS);
    if (!pending) throw new HttpError(404, 'Registration expired. Start again.');
    const step = await checkTotp(pending.totp_secret, body.totpCode, 0);
    if (step === null) throw new HttpError(400, 'Invalid TOTP code');
    const id = completeRegistration(ctx.db, pending, step, nowSeconds());
    if (id === null) throw conflict('Username is already taken');
    return { ok: true, user: { id, username: pending.username } };
  });
}
