export const REASON_MAX_LENGTH = 256;

/** The request body of a kick or ban: the trimmed reason, or nothing when it is blank. */
export function reasonBody(reason: string): { reason?: string } {
  const trimmed = reason.trim().slice(0, REASON_MAX_LENGTH);
  return trimmed ? { reason: trimmed } : {};
}
