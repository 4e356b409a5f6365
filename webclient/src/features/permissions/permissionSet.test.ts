import { describe, expect, it } from 'vitest';
import { ALL_PERMISSIONS, PERMISSIONS as P, PERMISSION_TABLE } from './permissionBits';
import { bitIndexes, hasPermission, toPermissionSet, toWireNumber } from './permissionSet';

describe('the bit table', () => {
  it('gives each of the 49 bits its own value, and every alias the value of its bit', () => {
    expect(PERMISSION_TABLE.map((info) => info.bit)).toEqual(Array.from({ length: 49 }, (_, bit) => bit));
    for (const info of PERMISSION_TABLE) expect(P[info.name as keyof typeof P]).toBe(2n ** BigInt(info.bit));
    expect(ALL_PERMISSIONS).toBe(2n ** 49n - 1n);
    expect([P.SEND_MEDIA, P.MANAGE_SERVER, P.ASSIGN_ROLES, P.EDIT_MESSAGES, P.DELETE_MESSAGES, P.CREATE_THREADS, P.CREATE_INVITES, P.USE_EXTERNAL_EMOJIS])
      .toEqual([P.ATTACH_FILES, P.MANAGE_ROLES, P.MANAGE_ROLES, P.MANAGE_MESSAGES, P.MANAGE_MESSAGES, P.CREATE_PUBLIC_THREADS, P.CREATE_INVITE, P.USE_EXTERNAL_EMOTES]);
  });
});

describe('toPermissionSet', () => {
  it.each([
    ['a small number', 5, 5n],
    ['bit 48 alone', 2 ** 48, 1n << 48n],
    ['bits 31, 32 and 47', 2 ** 31 + 2 ** 32 + 2 ** 47, (1n << 31n) | (1n << 32n) | (1n << 47n)],
    ['all 49 bits', 2 ** 49 - 1, ALL_PERMISSIONS],
    ['a bigint above 32 bits', 1n << 40n, 1n << 40n],
    ['-1 as its low 32 bits', -1, 0xffffffffn],
    ['a negative bigint as its low 32 bits', -2n, 0xfffffffen],
    ['a fraction, truncated', 6.9, 6n],
    ['a decimal text', '8', 0n],
    ['null', null, 0n],
    ['NaN', Number.NaN, 0n],
    ['infinity', Number.POSITIVE_INFINITY, 0n],
    ['an object', { allow: 1 }, 0n],
  ])('reads %s', (_name, input, expected) => {
    expect(toPermissionSet(input)).toBe(expected);
  });

  it('sends wide sets as exact numbers', () => {
    expect(toWireNumber((1n << 48n) | 1n)).toBe(2 ** 48 + 1);
  });

  it('lists the bits of a wide set', () => {
    expect(bitIndexes((1n << 0n) | (1n << 31n) | (1n << 32n) | (1n << 48n))).toEqual([0, 31, 32, 48]);
  });
});

describe('hasPermission', () => {
  it.each([
    ['an empty set, even for the empty value', 0, 0n, false],
    ['any set for the empty value', 1, 0n, true],
    ['the exact bit', P.SEND_MESSAGES, P.SEND_MESSAGES, true],
    ['a missing bit', P.SEND_MESSAGES, P.ATTACH_FILES, false],
    ['bit 31 (the sign bit of a 32-bit integer)', 2 ** 31, P.MANAGE_NICKNAMES, true],
    ['bit 32 against bit 0: no 32-bit wrap-around', 2 ** 32, P.VIEW_CHANNELS, false],
    ['bit 41 against bit 9: no 32-bit wrap-around', 2 ** 41, P.ATTACH_FILES, false],
    ['bit 48 as a number', 2 ** 48, P.MANAGE_BOTS, true],
    ['bit 48 as a bigint', 1n << 48n, P.MANAGE_BOTS, true],
    ['all asked bits present', Number(P.CONNECT_TO_VOICE | P.SCREENSHARE | P.MANAGE_CHANNELS), P.SCREENSHARE | P.MANAGE_CHANNELS, true],
    ['one asked bit missing', Number(P.SCREENSHARE | P.CAMERA), P.SCREENSHARE | P.MANAGE_CHANNELS, false],
    ['administrator passes any bit', 2 ** 43, P.MANAGE_BOTS, true],
    ['administrator passes bits it does not hold', 2 ** 43, P.VIEW_CHANNELS | P.BAN_MEMBER, true],
    ['administrator among other bits', 2 ** 43 + 4, P.KICK_MEMBER, true],
    ['bit 42 is not administrator', 2 ** 42, P.MANAGE_BOTS, false],
    ['bit 44 is not administrator', 2 ** 44, P.MANAGE_BOTS, false],
    ['-1 holds bits 0 to 31 only', -1, P.MANAGE_NICKNAMES, true],
    ['-1 holds no bit above 31', -1, P.MANAGE_POSTS, false],
    ['a set that is not a number', '8796093022208', P.SEND_MESSAGES, false],
  ])('%s', (_name, set, wanted, expected) => {
    expect(hasPermission(set, wanted)).toBe(expected);
  });
});
