import { createApi } from '../api/realmClient';
import { initialChannelState, toCategory, toChannel, useChannelStore, type Channel } from '../stores/channelStore';
import { initialMemberState, useMemberStore } from '../stores/memberStore';
import { initialMessageState, useMessageStore } from '../stores/messageStore';
import { useServerStore, type RealmSnapshot } from '../stores/serverStore';
import { initialThreadState, useThreadStore } from '../stores/threadStore';
import { LOCAL_KEYS } from '../storage/keys';
import { readJson } from '../storage/webStorage';

/** Channel and category lists younger than this are not fetched again when the user comes back. */
export const LIST_FRESH_MS = 120_000;

interface RealmStore {
  name: string;
  store: { getState: () => object; setState: (partial: never) => void };
  initial: () => object;
}

const REALM_STORES: readonly RealmStore[] = [
  { name: 'channels', store: useChannelStore as unknown as RealmStore['store'], initial: initialChannelState },
  { name: 'messages', store: useMessageStore as unknown as RealmStore['store'], initial: initialMessageState },
  { name: 'members', store: useMemberStore as unknown as RealmStore['store'], initial: initialMemberState },
  { name: 'threads', store: useThreadStore as unknown as RealmStore['store'], initial: initialThreadState },
];

function dataOf(state: object, initial: object): Record<string, unknown> {
  const record = state as Record<string, unknown>;
  return Object.fromEntries(Object.keys(initial).map((key) => [key, record[key]]));
}

/** Keeps what one realm's stores hold, in memory, and empties them for the next realm. */
export function saveSnapshot(url: string | null): void {
  if (!url) return;
  const snapshot: RealmSnapshot = {};
  for (const { name, store, initial } of REALM_STORES) {
    snapshot[name] = dataOf(store.getState(), initial());
    store.setState(initial() as never);
  }
  useServerStore.setState((state) => ({ snapshots: { ...state.snapshots, [url]: snapshot } }));
}

/** Puts a realm's stores back as they were when the user left it; false when there is nothing kept. */
export function restoreSnapshot(url: string): boolean {
  const snapshot = useServerStore.getState().snapshots[url];
  if (!snapshot) return false;
  for (const { name, store } of REALM_STORES) {
    const data = snapshot[name];
    if (data && typeof data === 'object') store.setState(data as never);
  }
  return true;
}

const byPosition = (a: { position: number }, b: { position: number }) => a.position - b.position;

/** The channel that stays or becomes active after a new channel list. */
export function nextActiveChannel(channels: Channel[], current: string | null, pending: string | null, lastStored: string | null): string | null {
  const exists = (id: string | null) => id !== null && channels.some((channel) => channel.id === id);
  if (exists(current)) return current;
  if (exists(pending)) return pending;
  if (exists(lastStored)) return lastStored;
  return channels[0]?.id ?? null;
}

/** Fetches the realm's channels and categories unless the lists are fresh enough. */
export async function loadRealmLists(url: string, force = false, now = Date.now()): Promise<void> {
  const fetchedAt = useChannelStore.getState().listFetchedAt.channels ?? 0;
  if (!force && now - fetchedAt < LIST_FRESH_MS) return;
  const client = createApi(url);
  const [channels, categories] = await Promise.all([
    client.get<Record<string, unknown>[]>('/api/channels').then((response) => response.data),
    client.get<Record<string, unknown>[]>('/api/categories').then((response) => response.data),
  ]);
  if (useServerStore.getState().activeServerUrl !== url) return;
  const sortedChannels = (Array.isArray(channels) ? channels : []).map(toChannel).sort(byPosition);
  const lastChannels = readJson<Record<string, string>>('local', LOCAL_KEYS.lastChannels) ?? {};
  const state = useChannelStore.getState();
  useChannelStore.setState({
    channels: sortedChannels,
    categories: (Array.isArray(categories) ? categories : []).map(toCategory).sort(byPosition),
    activeChannelId: nextActiveChannel(sortedChannels, state.activeChannelId, state.pendingActiveChannelId, lastChannels[url] ?? null),
    pendingActiveChannelId: null,
    listFetchedAt: { ...state.listFetchedAt, channels: now, categories: now },
  });
}

/** Empties the channel, message, member and thread stores; kept snapshots stay. */
export function clearRealmStores(): void {
  for (const { store, initial } of REALM_STORES) store.setState(initial() as never);
}

export function resetRealmStores(): void {
  clearRealmStores();
  useServerStore.setState({ snapshots: {} });
}
