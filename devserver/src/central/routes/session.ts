import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/database.js';
import { conflict, HttpError, unauthorized } from '../../shared/http-error.js';
import { usernameSchema } from '../../shared/schemas.js';
import { bearerToken } from '../../shared/tokens.js';
import { parseInput } from '../../shared/validate.js';
import { RECOMMENDED_CLIENT_VERSION } from '../../shared/version.js';
import { findAccountByName, publicAccount, syncKeyFor } from '../accounts.js';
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
    const claimed = ctx.db
      .prepare('UPDATE accounts SET last_totp_step = ? WHERE id = ? AND last_totp_step < ?')
      .run(step, account.id, step);
    if (claimed.changes !== 1) throw unauthorized('Invalid username or 2FA code');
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
    ctx.db.prepare('DELETE FROM pending_registrations WHERE created_at < ?').run(nowSeconds() - PENDING_REGISTRATION_SECONDS);
    ctx.db
      .prepare('INSERT INTO pending_registrations (id, username, totp_secret, created_at) VALUES (?, ?, ?, ?)')
      .run(pendingId, body.username, secret, nowSeconds());
    return { pendingId, qrCode: await enrolmentQrCode(body.username, secret), manualCode: secret };
  });

  app.post('/api/register/confirm', async (request) => {
    const body = parseInput(registerConfirmBody, request.body);
    const pending = ctx.db
      .prepare('SELECT * FROM pending_registrations WHERE id = ? AND created_at >= ?')
      .get(body.pendingId, nowSeconds() - PENDING_REGISTRATION_SECONDS) as
      | { id: string; username: string; totp_secret: string }
      | undefined;
    if (!pending) throw new HttpError(404, 'Registration expired. Start again.');
    const step = await checkTotp(pending.totp_secret, body.totpCode, 0);
    if (step === null) throw new HttpError(400, 'Invalid TOTP code');
    const create = ctx.db.transaction(() => {
      if (findAccountByName(ctx.db, pending.username)) throw conflict('Username is already taken');
      ctx.db.prepare('DELETE FROM pending_registrations WHERE id = ?').run(pending.id);
      const result = ctx.db
        .prepare('INSERT INTO accounts (username, totp_secret, last_totp_step, created_at) VALUES (?, ?, ?, ?)')
        .run(pending.username, pending.totp_secret, step, nowSeconds());
      return Number(result.lastInsertRowid);
    });
    const id = create();
    return { ok: true, user: { id, username: pending.username } };
  });
}
