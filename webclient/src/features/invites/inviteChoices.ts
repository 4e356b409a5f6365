export const MAX_USES_CHOICES = [0, 1, 5, 10, 25, 50, 100] as const;

const DAY = 24 * 3600;
/** Days an invite lasts; 0 is until it is revoked. */
export const EXPIRY_DAY_CHOICES = [0, 7, 14, 30, 90] as const;

/** What the realm is asked for: no channel is any channel, and "until revoked" is no expiry. */
export function inviteRequest(channelId: string, maxUses: number, expiryDays: number): { channelId: string | null; maxUses: number; expiresIn: number | null } {
  return { channelId: channelId === '' ? null : channelId, maxUses, expiresIn: expiryDays > 0 ? expiryDays * DAY : null };
}
