import { describe, expect, it } from 'vitest';
import { PERMISSIONS, PERMISSION_GROUP_TITLES } from '../permissions';
import { editorGroups, holdsBit, togglePermission } from './permissionEditor';

describe('permission editor', () => {
  it.each([
    ['a low bit on', PERMISSIONS.VIEW_CHANNELS, 2, PERMISSIONS.VIEW_CHANNELS | PERMISSIONS.SEND_MESSAGES],
    ['a low bit off', PERMISSIONS.VIEW_CHANNELS | PERMISSIONS.SEND_MESSAGES, 2, PERMISSIONS.VIEW_CHANNELS],
    // Bits past 32 must survive a change of a low one, and be changed on their own.
    ['a low bit next to high ones', PERMISSIONS.ADMINISTRATOR | PERMISSIONS.MANAGE_BOTS, 0, PERMISSIONS.ADMINISTRATOR | PERMISSIONS.MANAGE_BOTS | PERMISSIONS.VIEW_CHANNELS],
    ['bit 48 on', PERMISSIONS.VIEW_AUDIT_LOG, 48, PERMISSIONS.VIEW_AUDIT_LOG | PERMISSIONS.MANAGE_BOTS],
    ['bit 43 off', PERMISSIONS.ADMINISTRATOR | PERMISSIONS.KICK_MEMBER, 43, PERMISSIONS.KICK_MEMBER],
  ])('turns %s', (_name, before, bit, after) => {
    expect(togglePermission(before, bit)).toBe(after);
    expect(holdsBit(after, bit)).toBe(!holdsBit(before, bit));
  });

  it('lists the five groups in order, Create Invite with the user rights, no entry for the theater bit', () => {
    const groups = editorGroups();
    expect(groups.map((entry) => PERMISSION_GROUP_TITLES[entry.group])).toEqual([
      'User General Permissions',
      'Helper General Permissions',
      'Mod General Permissions',
      'Admin General Permissions',
      'Co-Owner Permissions',
    ]);
    const names = (group: string) => groups.find((entry) => entry.group === group)!.entries.map((info) => info.name);
    expect(names('user')).toContain('CREATE_INVITE');
    expect(names('co-owner')).toEqual(['ADMINISTRATOR']);
    expect(groups.flatMap((entry) => entry.entries).some((info) => info.name === 'PLAY_IN_THEATER')).toBe(false);
  });
});
