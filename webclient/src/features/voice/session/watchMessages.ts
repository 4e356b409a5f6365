// The "watch" data messages of screen shares. The media server stamps each message with its
// real sender; a message only counts when that sender is the member it speaks for, so nobody
// can add or remove viewers of someone else's share.

export const WATCH_TOPIC = 'wrenhold:screen-share-watch';

export interface WatchViewer {
  id: string;
  username: string;
  avatar: string | null;
  accountType: string | null;
}

export type WatchMessage =
  | { type: 'screen-share-watch'; targetUserId: string; watching: boolean }
  | { type: 'screen-share-watchers-snapshot'; targetUserId: string; viewers: WatchViewer[] };

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const idText = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : null);

export function parseWatchMessage(payload: Uint8Array): WatchMessage | null {
  let value: unknown;
  try {
    value = JSON.parse(new TextDecoder().decode(payload));
  } catch {
    return null;
  }
  if (!isRecord(value)) return null;
  const targetUserId = idText(value.targetUserId);
  if (!targetUserId) return null;
  if (value.type === 'screen-share-watch' && typeof value.watching === 'boolean') return { type: value.type, targetUserId, watching: value.watching };
  if (value.type === 'screen-share-watchers-snapshot' && Array.isArray(value.viewers)) {
    const viewers = value.viewers.filter(isRecord).flatMap((viewer): WatchViewer[] => {
      const id = idText(viewer.id);
      if (!id) return [];
      return [{
        id,
        username: typeof viewer.username === 'string' ? viewer.username : '',
        avatar: typeof viewer.avatar === 'string' ? viewer.avatar : null,
        accountType: typeof viewer.accountType === 'string' ? viewer.accountType : null,
      }];
    });
    return { type: value.type, targetUserId, viewers };
  }
  return null;
}

export function encodeWatchMessage(message: WatchMessage): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(JSON.stringify(message));
}

/**
 * The viewer lists after one message. `senderIdentity` is the identity the media server
 * reports for the sender (undefined for server-sent data, which is not trusted either).
 * A snapshot is taken only from the sharer itself; a watch only when aimed at this user's
 * own share, with the viewer being the sender.
 */
export function applyWatchMessage(
  viewersByUser: Record<string, string[]>,
  message: WatchMessage,
  senderIdentity: string | undefined,
  selfId: string | null,
): Record<string, string[]> | null {
  if (!senderIdentity) return null;
  if (message.type === 'screen-share-watchers-snapshot') {
    if (message.targetUserId !== senderIdentity) return null;
    return { ...viewersByUser, [senderIdentity]: [...new Set(message.viewers.map((viewer) => viewer.id))] };
  }
  if (!selfId || message.targetUserId !== selfId || senderIdentity === selfId) return null;
  const current = viewersByUser[selfId] ?? [];
  const next = message.watching ? [...new Set([...current, senderIdentity])] : current.filter((id) => id !== senderIdentity);
  return { ...viewersByUser, [selfId]: next };
}
