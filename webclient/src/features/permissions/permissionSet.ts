import { PERMISSIONS } from './permissionBits';

/** The client keeps bit sets as unsigned 64-bit values. */
const WIDTH = 64;

/**
 * Reads a bit set as the realm sends it. A negative number is read as its low 32 bits
 * and anything that is not a number (or bigint) as the empty set.
 */
export function toPermissionSet(value: unknown): bigint {
  if (typeof value === 'bigint') return value < 0n ? BigInt.asUintN(32, value) : BigInt.asUintN(WIDTH, value);
  if (typeof value !== 'number' || !Number.isFinite(value)) return 0n;
  const whole = BigInt(Math.trunc(value));
  return whole < 0n ? BigInt.asUintN(32, whole) : BigInt.asUintN(WIDTH, whole);
}

/** For request bodies: every defined bit fits a double exactly. */
export const toWireNumber = (set: bigint): number => Number(BigInt.asUintN(WIDTH, set));

/**
 * The check every control uses: an empty set passes nothing (not even the empty value);
 * ADMINISTRATOR passes everything; otherwise every bit of `wanted` must be present.
 */
export function hasPermission(permissions: unknown, wanted: bigint): boolean {
  const set = toPermissionSet(permissions);
  if (set === 0n) return false;
  if ((set & PERMISSIONS.ADMINISTRATOR) !== 0n) return true;
  return (set & wanted) === wanted;
}

/** Adds or removes bits, staying inside the unsigned width. */
export const withBits = (set: bigint, bits: bigint): bigint => BigInt.asUintN(WIDTH, set | bits);
export const withoutBits = (set: bigint, bits: bigint): bigint => BigInt.asUintN(WIDTH, set & ~bits);

/** Index list of the bits a set holds, lowest first (for editors and debugging). */
export function bitIndexes(set: bigint): number[] {
  const indexes: number[] = [];
  let rest = BigInt.asUintN(WIDTH, set);
  for (let index = 0; rest !== 0n; index += 1, rest >>= 1n) {
    if ((rest & 1n) === 1n) indexes.push(index);
  }
  return indexes;
}
