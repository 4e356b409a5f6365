import { z } from 'zod';
import { HttpError } from './http-error.js';

/** Describes zod issues in one line so that a 400 says which field was wrong and why. */
export function describeIssues(error: z.ZodError): string {
  return error.issues
    .slice(0, 5)
    .map((issue) => (issue.path.length ? `${issue.path.join('.')}: ${issue.message}` : issue.message))
    .join('; ');
}

/** Parses outside input against a schema; anything that does not fit becomes a 400. */
export function parseInput<S extends z.ZodType>(schema: S, input: unknown, what = 'request'): z.infer<S> {
  const result = schema.safeParse(input);
  if (!result.success) {
    throw new HttpError(400, `Invalid ${what}: ${describeIssues(result.error)}`, 'VALIDATION_FAILED');
  }
  return result.data;
}

/** Same as parseInput but returns an error text instead of throwing (socket handlers answer, never throw). */
export function tryParse<S extends z.ZodType>(
  schema: S,
  input: unknown,
): { ok: true; data: z.infer<S> } | { ok: false; error: string } {
  const result = schema.safeParse(input);
  return result.success
    ? { ok: true, data: result.data }
    : { ok: false, error: `Invalid payload: ${describeIssues(result.error)}` };
}

/** Route parameters that are numeric row ids. */
export const idParam = z.object({ id: z.coerce.number().int().positive() });
export const positiveId = z.coerce.number().int().positive();
