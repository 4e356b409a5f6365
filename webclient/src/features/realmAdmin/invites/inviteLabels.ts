const HOUR = 3600;
const DAY = 24 * HOUR;

export type ExpiryLabel = { kind: 'never' } | { kind: 'expired' } | { kind: 'days'; count: number } | { kind: 'hours'; count: number } | { kind: 'underHour' };

/** How long an invite still works, in whole days, else whole hours, else under an hour. */
export function expiryLabel(expiresAt: number | null, nowSeconds: number): ExpiryLabel {
  if (expiresAt === null) return { kind: 'never' };
  const left = expiresAt - nowSeconds;
  if (left <= 0) return { kind: 'expired' };
  if (left >= DAY) return { kind: 'days', count: Math.floor(left / DAY) };
  if (left >= HOUR) return { kind: 'hours', count: Math.floor(left / HOUR) };
  return { kind: 'underHour' };
}

/** "3", "3 / 10" or "3 / ∞" when the invite has no limit. */
export function usesLabel(currentUses: number, maxUses: number | null): string {
  return `${currentUses} / ${maxUses && maxUses > 0 ? maxUses : '∞'}`;
}
