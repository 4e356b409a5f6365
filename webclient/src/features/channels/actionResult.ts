import { httpFailure } from '../../api/httpClient';

/**
 * What a channel or category operation tells its caller. A failure carries the realm's own
 * error text when it sent one; without it the screen shows its own translated text.
 */
export type ActionResult<T = undefined> = { ok: true; value: T } | { ok: false; error: string | null };

export const succeeded = <T>(value: T): ActionResult<T> => ({ ok: true, value });

/** Runs a request; a rejection becomes a failure instead of an exception. */
export async function attempt<T>(request: () => Promise<T>): Promise<ActionResult<T>> {
  try {
    return succeeded(await request());
  } catch (thrown) {
    return { ok: false, error: httpFailure(thrown)?.error ?? null };
  }
}
