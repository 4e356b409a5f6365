import { describe, expect, it } from 'vitest';
import { PERMISSIONS as P } from './permissionBits';
import { bitState, nextBitState, normalizeOverwrites, parseOverwrites, sameOverwrites, setOverwriteBit, type Overwrite } from './overwrites';
import { SYNC_NOW_NOTICE, setChannelPrivate, syncWithCategory, viewAccessLockMessage } from './privateChannel';

const role = (id: string, allow: bigint, deny: bigint): Overwrite => ({ target_type: 'role', target_id: id, allow, deny });
const user = (id: string, allow: bigint, deny: bigint): Overwrite => ({ target_type: 'user', target_id: id, allow, deny });

describe('bit states', () => {
  it.each([
    ['allowed', role('1', P.SEND_MESSAGES, 0n), P.SEND_MESSAGES, 'allow'],
    ['denied', role('1', 0n, P.SEND_MESSAGES), P.SEND_MESSAGES, 'deny'],
    ['in neither', role('1', P.ATTACH_FILES, P.CAMERA), P.SEND_MESSAGES, 'inherit'],
    ['no entry', undefined, P.SEND_MESSAGES, 'inherit'],
    ['a bit above 31 allowed', role('1', P.MANAGE_BOTS, 0n), P.MANAGE_BOTS, 'allow'],
    ['bit 32 does not read as bit 0', role('1', P.MANAGE_POSTS, 0n), P.VIEW_CHANNELS, 'inherit'],
    ['a combined value only partly allowed and fully denied', role('1', P.CAMERA, P.CAMERA | P.SCREENSHARE), P.CAMERA | P.SCREENSHARE, 'deny'],
  ] as const)('%s', (_name, entry, bit, expected) => {
    expect(bitState(entry, bit)).toBe(expected);
  });

  it('cycles inherit, allow, deny', () => {
    expect([nextBitState('inherit'), nextBitState('allow'), nextBitState('deny')]).toEqual(['allow', 'deny', 'inherit']);
  });
});

describe('setOverwriteBit', () => {
  it.each([
    ['creates an entry for a new target', [], 'allow', [role('7', P.MANAGE_BOTS, 0n)]],
    ['moves a bit from allow to deny', [role('7', P.MANAGE_BOTS | P.CAMERA, 0n)], 'deny', [role('7', P.CAMERA, P.MANAGE_BOTS)]],
    ['removes an entry left empty by inherit', [role('7', P.MANAGE_BOTS, 0n)], 'inherit', []],
    ['keeps an entry with other bits on inherit', [role('7', P.MANAGE_BOTS, P.CAMERA)], 'inherit', [role('7', 0n, P.CAMERA)]],
    ['adds nothing for inherit on a new target', [user('7', P.CAMERA, 0n)], 'inherit', [user('7', P.CAMERA, 0n)]],
  ] as const)('%s', (_name, list, state, expected) => {
    expect(setOverwriteBit(list, 'role', 7, P.MANAGE_BOTS, state)).toEqual(expected);
  });

  it('leaves the other entries and their order alone', () => {
    const list = [role('1', P.CAMERA, 0n), role('2', 0n, P.CAMERA), user('3', P.CAMERA, 0n)];
    expect(setOverwriteBit(list, 'role', '2', P.CAMERA, 'allow')).toEqual([role('1', P.CAMERA, 0n), role('2', P.CAMERA, 0n), user('3', P.CAMERA, 0n)]);
    expect(list[1]).toEqual(role('2', 0n, P.CAMERA));
  });
});

describe('comparing and reading lists', () => {
  it('ignores empty entries and order, and sees a difference in a high bit', () => {
    const a = [user('5', P.CAMERA, 0n), role('2', 0n, P.MANAGE_BOTS), role('9', 0n, 0n)];
    const b = [role('2', 0n, P.MANAGE_BOTS), user('5', P.CAMERA, 0n)];
    expect(sameOverwrites(a, b)).toBe(true);
    expect(sameOverwrites(a, [role('2', 0n, P.PLAY_IN_THEATER), user('5', P.CAMERA, 0n)])).toBe(false);
    expect(normalizeOverwrites(a).map((entry) => `${entry.target_type}:${entry.target_id}`)).toEqual(['role:2', 'user:5']);
  });

  it('reads the realm list with wide numbers and skips unknown targets', () => {
    expect(parseOverwrites({ overwrites: [
      { target_type: 'role', target_id: 3, allow: 2 ** 48, deny: 1 },
      { target_type: 'channel', target_id: 4, allow: 1, deny: 0 },
      { target_type: 'user', target_id: '8', allow: null },
    ] })).toEqual([role('3', P.MANAGE_BOTS, P.VIEW_CHANNELS), user('8', 0n, 0n)]);
  });
});

describe('private channel switch', () => {
  const roles = [
    { id: 1, name: 'everyone', permissions: Number(P.VIEW_CHANNELS), is_default: 1 },
    { id: 2, name: 'Co-Owners', permissions: 2 ** 43 },
    { id: 3, name: 'Members', permissions: Number(P.SEND_MESSAGES) },
  ];

  it('denies the default role and allows administrator roles and the editor when on', () => {
    const next = setChannelPrivate([role('3', P.CAMERA, 0n)], true, { roles, editingUserId: 42 });
    expect(normalizeOverwrites(next)).toEqual([
      role('1', 0n, P.VIEW_CHANNELS),
      role('2', P.VIEW_CHANNELS, 0n),
      role('3', P.CAMERA, 0n),
      user('42', P.VIEW_CHANNELS, 0n),
    ]);
  });

  it('puts view back to inherit for every target when off, keeping other bits', () => {
    const on = setChannelPrivate([role('3', P.CAMERA, 0n)], true, { roles, editingUserId: 42 });
    expect(setChannelPrivate(on, false, { roles, editingUserId: 42 })).toEqual([role('3', P.CAMERA, 0n)]);
  });

  it('refuses to lock an administrator role out', () => {
    expect(viewAccessLockMessage(roles[1])).toBe('Co-Owners role cannot be removed because it has Co-Owner Permissions Enabled.');
    expect(viewAccessLockMessage(roles[2])).toBeNull();
  });

  it('copies the category list on Sync Now', () => {
    const category = [role('1', 0n, P.VIEW_CHANNELS)];
    const draft = syncWithCategory(category);
    expect(draft).toEqual(category);
    expect(draft[0]).not.toBe(category[0]);
    expect(SYNC_NOW_NOTICE).toBe('Category permissions copied into the draft. Apply to save them.');
  });
});
