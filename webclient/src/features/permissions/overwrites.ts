import { toPermissionSet, withBits, withoutBits } from './permissionSet';

export type OverwriteTargetType = 'role' | 'user';

export interface Overwrite {
  target_type: OverwriteTargetType;
  target_id: string;
  allow: bigint;
  deny: bigint;
}

export type BitState = 'allow' | 'deny' | 'inherit';

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;

/** Reads the realm's overwrite list; entries without a known target are dropped. */
export function parseOverwrites(value: unknown): Overwrite[] {
  const list = Array.isArray(value) ? value : isRecord(value) && Array.isArray(value.overwrites) ? value.overwrites : [];
  const result: Overwrite[] = [];
  for (const item of list as unknown[]) {
    if (!isRecord(item)) continue;
    const type = item.target_type;
    const id = item.target_id;
    if ((type !== 'role' && type !== 'user') || (typeof id !== 'string' && typeof id !== 'number')) continue;
    result.push({ target_type: type, target_id: String(id), allow: toPermissionSet(item.allow), deny: toPermissionSet(item.deny) });
  }
  return result;
}

export const findOverwrite = (list: readonly Overwrite[], type: OverwriteTargetType, id: string | number): Overwrite | undefined =>
  list.find((entry) => entry.target_type === type && entry.target_id === String(id));

/** "allow" when every bit is allowed, else "deny" when every bit is denied, else "inherit". */
export function bitState(entry: Overwrite | undefined, bit: bigint): BitState {
  if (!entry || bit === 0n) return 'inherit';
  if ((entry.allow & bit) === bit) return 'allow';
  if ((entry.deny & bit) === bit) return 'deny';
  return 'inherit';
}

/** Clicking a bit in the editor: inherit, then allow, then deny, then inherit again. */
export const nextBitState = (state: BitState): BitState => (state === 'inherit' ? 'allow' : state === 'allow' ? 'deny' : 'inherit');

/**
 * Sets one bit of one target to a state. An entry left with neither allow nor deny
 * is dropped; the list order of the other entries is kept.
 */
export function setOverwriteBit(
  list: readonly Overwrite[],
  type: OverwriteTargetType,
  id: string | number,
  bit: bigint,
  state: BitState,
): Overwrite[] {
  const targetId = String(id);
  const index = list.findIndex((entry) => entry.target_type === type && entry.target_id === targetId);
  const current = index >= 0 ? list[index] : { target_type: type, target_id: targetId, allow: 0n, deny: 0n };
  const cleared = { ...current, allow: withoutBits(current.allow, bit), deny: withoutBits(current.deny, bit) };
  const next: Overwrite = {
    ...cleared,
    allow: state === 'allow' ? withBits(cleared.allow, bit) : cleared.allow,
    deny: state === 'deny' ? withBits(cleared.deny, bit) : cleared.deny,
  };
  const keep = next.allow !== 0n || next.deny !== 0n;
  if (index < 0) return keep ? [...list, next] : [...list];
  return keep ? list.map((entry, at) => (at === index ? next : entry)) : list.filter((_, at) => at !== index);
}

const sortKey = (entry: Overwrite) => `${entry.target_type}:${entry.target_id}`;

/** The form two lists are compared in: empty entries dropped, sorted by type and id. */
export function normalizeOverwrites(list: readonly Overwrite[]): Overwrite[] {
  return list
    .filter((entry) => entry.allow !== 0n || entry.deny !== 0n)
    .sort((a, b) => (sortKey(a) < sortKey(b) ? -1 : sortKey(a) > sortKey(b) ? 1 : 0));
}

export function sameOverwrites(a: readonly Overwrite[], b: readonly Overwrite[]): boolean {
  const left = normalizeOverwrites(a);
  const right = normalizeOverwrites(b);
  return (
    left.length === right.length &&
    left.every((entry, index) => {
      const other = right[index];
      return sortKey(entry) === sortKey(other) && entry.allow === other.allow && entry.deny === other.deny;
    })
  );
}

/** Request body form: bit sets as JSON numbers (every defined bit fits a double exactly). */
export const overwritesForRequest = (list: readonly Overwrite[]) =>
  normalizeOverwrites(list).map((entry) => ({ ...entry, allow: Number(entry.allow), deny: Number(entry.deny) }));
