import {
  generateAuthenticationOptions,
  generateRegistrationOptions,
  verifyAuthenticationResponse,
  verifyRegistrationResponse,
  type AuthenticatorTransportFuture,
} from '@simplewebauthn/server';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import { nowSeconds } from '../../shared/clock.js';
import { badRequest, forbidden, HttpError, notFound, unauthorized } from '../../shared/http-error.js';
import { parseInput } from '../../shared/validate.js';
import { publicAccount, syncKeyFor } from '../accounts.js';
import { CentralContext, issueCentralToken, requireAccount } from '../context.js';
import { PasskeyCeremonies } from '../passkeyCeremonies.js';
import { findAccountById, findAccountByName } from '../store/accounts.js';
import { deletePasskey, findPasskey, insertPasskey, listPasskeys, PasskeyRow, recordPasskeyUse } from '../store/passkeys.js';

const RP_NAME = 'Wrenhold';
const credentialJson = z.record(z.string(), z.unknown());
const deviceId = z.uuid().nullish();
const registerVerifyBody = z.object({ credential: credentialJson, name: z.string().trim().min(1).max(64).default('Security Key'), deviceId });
const loginOptionsBody = z.object({ username: z.string().min(1).max(64) });
const loginVerifyBody = z.object({ username: z.string().min(1).max(64), credential: credentialJson });
const hostedStartBody = z.object({ name: z.string().trim().min(1).max(64).default('Security Key'), deviceId });
const hostedStepBody = z.object({ flowId: z.uuid(), flowSecret: z.string().min(1).max(200) });
const hostedVerifyBody = hostedStepBody.extend({ credential: credentialJson });
const hostedFailBody = hostedStepBody.extend({ error: z.string().max(500).default('') });

/**
 * Sign-ins in progress at once, across all accounts. Each ceremony keeps its own challenge, so one
 * asked for by a stranger never replaces another; the cap keeps strangers from filling memory.
 */
const MAX_PENDING_SIGN_INS = 10_000;

/** The challenge a sign-in answer was made for, as its client data names it; null when unreadable. */
function answeredChallenge(credential: Record<string, unknown>): string | null {
  const response = credential.response as Record<string, unknown> | undefined;
  const clientData = response?.clientDataJSON;
  if (typeof clientData !== 'string' || clientData.length > 4096) return null;
  try {
    const challenge = (JSON.parse(Buffer.from(clientData, 'base64url').toString('utf8')) as Record<string, unknown>).challenge;
    return typeof challenge === 'string' && challenge.length > 0 ? challenge : null;
  } catch {
    return null;
  }
}

const transportsOf = (row: PasskeyRow) => JSON.parse(row.transports) as AuthenticatorTransportFuture[];

function publicPasskey(row: PasskeyRow) {
  return { id: row.id, name: row.name, deviceId: row.device_id, createdAt: row.created_at, lastUsedAt: row.last_used_at };
}

/**
 * Passkeys of central accounts. The ceremony is bound to the page that runs it: its origin must
 * be one the service admits, and the relying party is that origin's host.
 */
export function registerPasskeyRoutes(app: FastifyInstance, ctx: CentralContext, allowedOrigins: () => string[]) {
  const ceremonies = new PasskeyCeremonies();

  function pageOrigin(request: FastifyRequest): { origin: string; rpID: string } {
    const origin = request.headers.origin;
    if (typeof origin !== 'string' || !allowedOrigins().includes(origin)) throw forbidden('Passkeys need a page this service admits');
    const { protocol, hostname } = new URL(origin);
    if (protocol !== 'https:' && hostname !== 'localhost') throw forbidden('Passkeys require HTTPS, or localhost during development.');
    return { origin, rpID: hostname };
  }

  async function registrationOptions(request: FastifyRequest, accountId: number, key: string, device: string | null) {
    const account = findAccountById(ctx.db, accountId);
    if (!account) throw unauthorized('account not found');
    const { origin, rpID } = pageOrigin(request);
    const options = await generateRegistrationOptions({
      rpName: RP_NAME,
      rpID,
      userName: account.username,
      userID: new TextEncoder().encode(`central:${account.id}`),
      attestationType: 'none',
      excludeCredentials: listPasskeys(ctx.db, account.id).map((row) => ({ id: row.id, transports: transportsOf(row) })),
      authenticatorSelection: { residentKey: 'preferred', userVerification: 'preferred' },
    });
    ceremonies.registrations.set(key, { challenge: options.challenge, accountId: account.id, origin, deviceId: device, expiresAt: PasskeyCeremonies.ceremonyExpiry() });
    return options;
  }

  async function finishRegistration(key: string, credential: Record<string, unknown>, name: string): Promise<PasskeyRow> {
    const pending = ceremonies.registrations.take(key);
    if (!pending) throw badRequest('Passkey registration expired. Start again.');
    const { rpID } = { rpID: new URL(pending.origin).hostname };
    let verification;
    try {
      verification = await verifyRegistrationResponse({
        response: credential as never,
        expectedChallenge: pending.challenge,
        expectedOrigin: pending.origin,
        expectedRPID: rpID,
        requireUserVerification: false,
      });
    } catch (error) {
      throw badRequest(`Passkey registration failed: ${(error as Error).message}`);
    }
    if (!verification.verified || !verification.registrationInfo) throw badRequest('Passkey registration failed');
    const { credential: stored } = verification.registrationInfo;
    if (findPasskey(ctx.db, stored.id)) throw new HttpError(409, 'This passkey is already registered');
    const row = {
      id: stored.id,
      account_id: pending.accountId,
      name,
      public_key: Buffer.from(stored.publicKey).toString('base64'),
      counter: stored.counter,
      transports: JSON.stringify(stored.transports ?? []),
      device_id: pending.deviceId,
      created_at: nowSeconds(),
    };
    insertPasskey(ctx.db, row);
    return findPasskey(ctx.db, row.id)!;
  }

  app.get('/api/security/webauthn/register-options', async (request) => {
    const account = requireAccount(ctx, request);
    const query = parseInput(z.object({ deviceId }), request.query);
    return registrationOptions(request, account.id, `account:${account.id}`, query.deviceId ?? null);
  });

  app.post('/api/security/webauthn/register-verify', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(registerVerifyBody, request.body);
    const pending = ceremonies.registrations.get(`account:${account.id}`);
    if (pending && body.deviceId) pending.deviceId = body.deviceId;
    return { credential: publicPasskey(await finishRegistration(`account:${account.id}`, body.credential, body.name)) };
  });

  app.get('/api/security/webauthn/credentials', async (request) => {
    const account = requireAccount(ctx, request);
    return { credentials: listPasskeys(ctx.db, account.id).map(publicPasskey) };
  });

  app.delete('/api/security/webauthn/credentials/:id', async (request) => {
    const account = requireAccount(ctx, request);
    const { id } = parseInput(z.object({ id: z.string().min(1).max(512) }), request.params);
    if (!deletePasskey(ctx.db, account.id, id)) throw notFound('Passkey not found');
    return { ok: true };
  });

  app.post('/api/security/webauthn/login-options', async (request) => {
    const body = parseInput(loginOptionsBody, request.body);
    const account = findAccountByName(ctx.db, body.username);
    const passkeys = account ? listPasskeys(ctx.db, account.id) : [];
    const { origin, rpID } = pageOrigin(request);
    // Unknown names get empty options, so the answer does not tell which accounts exist.
    const options = await generateAuthenticationOptions({
      rpID,
      allowCredentials: passkeys.map((row) => ({ id: row.id, transports: transportsOf(row) })),
      userVerification: 'preferred',
    });
    if (account && passkeys.length > 0) {
      if (ceremonies.logins.size() >= MAX_PENDING_SIGN_INS) throw new HttpError(429, 'Too many passkey sign-ins in progress. Try again in a few minutes.');
      ceremonies.logins.set(`login:${options.challenge}`, { challenge: options.challenge, accountId: account.id, origin, deviceId: null, expiresAt: PasskeyCeremonies.ceremonyExpiry() });
    }
    return options;
  });

  app.post('/api/security/webauthn/login-verify', async (request) => {
    const body = parseInput(loginVerifyBody, request.body);
    const account = findAccountByName(ctx.db, body.username);
    const challenge = answeredChallenge(body.credential);
    const pending = account && challenge ? ceremonies.logins.take(`login:${challenge}`) : undefined;
    const credentialId = typeof body.credential.id === 'string' ? body.credential.id : '';
    const passkey = credentialId ? findPasskey(ctx.db, credentialId) : undefined;
    if (!account || !pending || pending.accountId !== account.id || !passkey || passkey.account_id !== account.id) throw unauthorized('Passkey authentication failed');
    let verification;
    try {
      verification = await verifyAuthenticationResponse({
        response: body.credential as never,
        expectedChallenge: pending.challenge,
        expectedOrigin: pending.origin,
        expectedRPID: new URL(pending.origin).hostname,
        credential: { id: passkey.id, publicKey: new Uint8Array(Buffer.from(passkey.public_key, 'base64')), counter: passkey.counter, transports: transportsOf(passkey) },
        requireUserVerification: false,
      });
    } catch {
      throw unauthorized('Passkey authentication failed');
    }
    if (!verification.verified) throw unauthorized('Passkey authentication failed');
    recordPasskeyUse(ctx.db, passkey.id, verification.authenticationInfo.newCounter, nowSeconds());
    return { token: issueCentralToken(ctx, account), user: publicAccount(account), syncKey: syncKeyFor(ctx.secret, account.id) };
  });

  // The desktop shell registers through a hosted page in a passkey window; the page proves itself
  // with the flow's secret, the shell polls the status with its session.
  app.post('/api/security/webauthn/desktop/register/start', async (request) => {
    const account = requireAccount(ctx, request);
    const body = parseInput(hostedStartBody, request.body ?? {});
    const flow = ceremonies.startHostedFlow(account.id, body.name, body.deviceId ?? null);
    return { flowId: flow.id, url: `/webauthn/register/${flow.id}?secret=${encodeURIComponent(flow.secret)}` };
  });

  app.get('/api/security/webauthn/desktop/register/:flowId/status', async (request) => {
    const account = requireAccount(ctx, request);
    const { flowId } = parseInput(z.object({ flowId: z.uuid() }), request.params);
    const flow = ceremonies.hostedFlows.get(flowId);
    if (!flow || flow.accountId !== account.id) throw notFound('Passkey registration not found');
    return { status: flow.status, ...(flow.error ? { error: flow.error } : {}) };
  });

  const hostedFlow = (flowId: string, secret: string) => {
    const flow = ceremonies.openHostedFlow(flowId, secret);
    if (!flow) throw forbidden('This passkey registration link is no longer valid');
    return flow;
  };

  app.post('/api/security/webauthn/desktop/register-options', async (request) => {
    const body = parseInput(hostedStepBody, request.body);
    const flow = hostedFlow(body.flowId, body.flowSecret);
    return registrationOptions(request, flow.accountId, `flow:${flow.id}`, flow.deviceId);
  });

  app.post('/api/security/webauthn/desktop/register-verify', async (request) => {
    const body = parseInput(hostedVerifyBody, request.body);
    const flow = hostedFlow(body.flowId, body.flowSecret);
    try {
      const row = await finishRegistration(`flow:${flow.id}`, body.credential, flow.name);
      flow.status = 'complete';
      return { credential: publicPasskey(row) };
    } catch (error) {
      flow.status = 'failed';
      flow.error = (error as Error).message;
      throw error;
    }
  });

  app.post('/api/security/webauthn/desktop/register-fail', async (request) => {
    const body = parseInput(hostedFailBody, request.body);
    const flow = hostedFlow(body.flowId, body.flowSecret);
    flow.status = 'failed';
    flow.error = body.error || 'Passkey registration failed.';
    return { ok: true };
  });
}
