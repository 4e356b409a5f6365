/** An invite as the realm lists it. */
export interface InviteRecord {
  code: string;
  channelName: string | null;
  creatorUsername: string | null;
  currentUses: number;
  maxUses: number;
  expiresAt: number | null;
  centralUrl: string | null;
  directUrl: string | null;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null);
const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

/** The realm answers with a list or `{ invites }`; entries without a code are skipped. */
export function invitesFromResponse(response: unknown): InviteRecord[] {
  const list = Array.isArray(response) ? response : isRecord(response) && Array.isArray(response.invites) ? response.invites : [];
  return list.filter(isRecord).flatMap((entry) => {
    const code = textOrNull(entry.code);
    if (!code) return [];
    return [
      {
        code,
        channelName: textOrNull(entry.channel_name),
        creatorUsername: textOrNull(entry.creator_username),
        currentUses: count(entry.current_uses ?? entry.uses),
        maxUses: count(entry.max_uses),
        expiresAt: typeof entry.expires_at === 'number' ? entry.expires_at : null,
        centralUrl: textOrNull(entry.centralUrl),
        // The realm's own link for the code, under either name.
        directUrl: textOrNull(entry.directUrl) ?? textOrNull(entry.url),
      },
    ];
  });
}
