import { PERMISSION_TABLE, type PermissionGroup, type PermissionInfo } from '../permissions';

const GROUP_ORDER: readonly PermissionGroup[] = ['user', 'helper', 'mod', 'admin', 'co-owner'];

/** The editor's groups in their order, each with the rights it lists (bits without an entry left out). */
export function editorGroups(): { group: PermissionGroup; entries: PermissionInfo[] }[] {
  return GROUP_ORDER.map((group) => ({ group, entries: PERMISSION_TABLE.filter((info) => info.group === group && info.label !== null) }));
}

const bitValue = (bit: number) => 1n << BigInt(bit);

export const holdsBit = (set: bigint, bit: number): boolean => (set & bitValue(bit)) !== 0n;

/** Turns one right on or off and leaves every other bit, those above 32 included, as it was. */
export const togglePermission = (set: bigint, bit: number): bigint => set ^ bitValue(bit);
