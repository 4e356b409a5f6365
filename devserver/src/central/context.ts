import type { FastifyRequest } from 'fastify';
import type { Db } from '../shared/store/database.js';
import { unauthorized } from '../shared/http-error.js';
import type { Logger } from '../shared/log.js';
import { bearerToken, TokenSigner } from '../shared/tokens.js';
import { AccountRow, findAccountById } from './store/accounts.js';
import type { FailureLimiter } from '../shared/failure-limiter.js';

export interface CentralContext {
  db: Db;
  signer: TokenSigner;
  /** Signs tokens and derives sync keys; read from the data folder, never logged. */
  secret: string;
  logger: Logger;
  loginFailures: FailureLimiter;
  publicUrl: () => string;
}

export const CENTRAL_TOKEN_SECONDS = 7 * 24 * 3600;

export interface CentralTokenPayload extends Record<string, unknown> {
  sub: string;
  username: string;
  type: 'central';
}

export function issueCentralToken(ctx: CentralContext, account: AccountRow): string {
  const payload: CentralTokenPayload = { sub: String(account.id), username: account.username, type: 'central' };
  return ctx.signer.sign(payload, CENTRAL_TOKEN_SECONDS);
}

/** Resolves a central token to its account, or null when the token or the account is not valid. */
export function accountForToken(ctx: CentralContext, token: string | null): AccountRow | null {
  if (!token) return null;
  const payload = ctx.signer.verify<CentralTokenPayload>(token);
  if (!payload || payload.type !== 'central' || !/^\d+$/.test(String(payload.sub))) return null;
  return findAccountById(ctx.db, Number(payload.sub)) ?? null;
}

/** The signed-in account of a request; 401 with the texts the client reacts to otherwise. */
export function requireAccount(ctx: CentralContext, request: FastifyRequest): AccountRow {
  const token = bearerToken(request.headers.authorization);
  if (!token) throw unauthorized('no token');
  const payload = ctx.signer.verify<CentralTokenPayload>(token);
  if (!payload || payload.type !== 'central') throw unauthorized('invalid token');
  const account = /^\d+$/.test(String(payload.sub)) ? findAccountById(ctx.db, Number(payload.sub)) : undefined;
  if (!account) throw unauthorized('account not found');
  return account;
}
