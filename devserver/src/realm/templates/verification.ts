import { randomInt, timingSafeEqual } from 'node:crypto';
import { nowSeconds } from '../../shared/clock.js';

const ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789';
export const TOKEN_LIFETIME_SECONDS = 600;
const MAX_TRIES = 5;

interface PendingToken {
  userId: number;
  token: string;
  expiresAt: number;
  triesLeft: number;
}

/** One-time tokens printed on the server's console: whoever imports must be able to read it. */
export class ImportVerification {
  private pending: PendingToken | null = null;

  issue(userId: number): string {
    const token = Array.from({ length: 8 }, () => ALPHABET[randomInt(ALPHABET.length)]).join('');
    this.pending = { userId, token, expiresAt: nowSeconds() + TOKEN_LIFETIME_SECONDS, triesLeft: MAX_TRIES };
    return token;
  }

  /** Uses the token up when it matches; a few wrong guesses void it. */
  consume(userId: number, given: string): boolean {
    const pending = this.pending;
    if (!pending || pending.userId !== userId || pending.expiresAt <= nowSeconds()) return false;
    const left = Buffer.from(given.trim().toUpperCase());
    const right = Buffer.from(pending.token);
    if (left.length === right.length && timingSafeEqual(left, right)) {
      this.pending = null;
      return true;
    }
    pending.triesLeft -= 1;
    if (pending.triesLeft <= 0) this.pending = null;
    return false;
  }
}
