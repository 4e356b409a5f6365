import { listExpressions } from '../../api/endpoints/realmFeatures';
import { listRoles } from '../../api/endpoints/roles';
import { defineStore } from '../../stores/defineStore';
import type { Emote } from './model/suggestions';
import { registerSessionReset } from '../../stores/resetRegistry';

/** What the suggestion lists need of a realm beyond its members: roles and emotes. */
export interface RealmExtras {
  roles: { name: string; position: number }[];
  emotes: Emote[];
}

const initialExtrasState = (): { byServer: Record<string, RealmExtras> } => ({ byServer: {} });

export const useRealmExtras = defineStore(initialExtrasState, (set) => ({
  setExtras: (serverUrl: string, extras: RealmExtras) => set((state) => ({ byServer: { ...state.byServer, [serverUrl]: extras } })),
}));

export function readRoles(list: unknown): RealmExtras['roles'] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((role: Record<string, unknown>) =>
    role && typeof role.name === 'string' && !role.is_default ? [{ name: role.name, position: Number(role.position ?? 0) }] : [],
  );
}

export function readEmotes(list: unknown, serverUrl: string): Emote[] {
  if (!Array.isArray(list)) return [];
  return list.flatMap((entry: Record<string, unknown>) =>
    entry && typeof entry.name === 'string' && (typeof entry.type !== 'string' || entry.type.endsWith('emotes'))
      ? [{ name: entry.name, code: `:${entry.name}:`, image: typeof entry.file_url === 'string' ? new URL(entry.file_url, serverUrl).href : null }]
      : [],
  );
}

const loading = new Set<string>();

/** Loads a realm's roles and emotes once per session; a failure leaves the lists empty. */
export async function loadRealmExtras(serverUrl: string): Promise<void> {
  if (loading.has(serverUrl) || useRealmExtras.getState().byServer[serverUrl]) return;
  loading.add(serverUrl);
  const [roles, emotes] = await Promise.all([listRoles().catch(() => []), listExpressions().catch(() => [])]);
  loading.delete(serverUrl);
  useRealmExtras.getState().setExtras(serverUrl, { roles: readRoles(roles), emotes: readEmotes(emotes, serverUrl) });
}

registerSessionReset(() => useRealmExtras.setState(initialExtrasState()));
