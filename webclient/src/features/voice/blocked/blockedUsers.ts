import { useFriendsStore } from '../../../stores/friendsStore';

// The friends feature will own the block list. Until it does, voice reads whichever of
// these fields the friends store carries, as ids or as user records, and otherwise treats
// nobody as blocked.
const BLOCKED_FIELDS = ['blockedUsers', 'blockedUserIds'] as const;

function idOf(entry: unknown): string | null {
  if (typeof entry === 'string') return entry.trim() === '' ? null : entry;
  if (typeof entry === 'number' && Number.isFinite(entry)) return String(entry);
  if (entry && typeof entry === 'object' && 'id' in entry) return idOf((entry as { id: unknown }).id);
  return null;
}

/** The blocked user ids (as strings) found in a friends store state. */
export function blockedIdsOf(state: object): ReadonlySet<string> {
  const fields = state as Record<string, unknown>;
  const ids = new Set<string>();
  for (const field of BLOCKED_FIELDS) {
    const value = fields[field];
    const entries = value instanceof Set ? [...value] : Array.isArray(value) ? value : [];
    for (const entry of entries) {
      const id = idOf(entry);
      if (id !== null) ids.add(id);
    }
  }
  return ids;
}

export const blockedUserIds = (): ReadonlySet<string> => blockedIdsOf(useFriendsStore.getState());

export const isBlocked = (userId: string | number): boolean => blockedUserIds().has(String(userId));

/** Calls back whenever the block list may have changed (playback re-applies its volumes). */
export function onBlockedUsersChange(listener: () => void): () => void {
  return useFriendsStore.subscribe((state, previous) => {
    if (state !== previous) listener();
  });
}
