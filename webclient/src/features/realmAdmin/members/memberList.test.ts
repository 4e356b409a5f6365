import { describe, expect, it } from 'vitest';
import { filterMembers, membersFromResponse, rolesFromResponse, toggleRole } from './memberList';

describe('member list', () => {
  it.each([
    [['1', '2'], '3', ['1', '2', '3']],
    [['1', '2', '3'], '2', ['1', '3']],
    [[], '5', ['5']],
    [['5'], '5', []],
  ])('toggling role %s on %j gives %j', (held, role, expected) => {
    expect(toggleRole(held, role)).toEqual(expected);
  });

  it('reads both response shapes and marks legacy administrators only when not the owner', () => {
    const users = [
      { id: 1, username: 'owner', isOwner: true, role: 'admin', roleIds: [2] },
      { id: 2, username: 'old', role: 'admin' },
      { id: 'x' },
    ];
    const fromObject = membersFromResponse({ users });
    expect(fromObject).toEqual(membersFromResponse(users));
    expect(fromObject.map((member) => [member.id, member.isOwner, member.legacyAdmin, member.roleIds])).toEqual([
      ['1', true, false, ['2']],
      ['2', false, true, []],
    ]);
  });

  it('finds members by any part of the name, ignoring case', () => {
    const members = membersFromResponse([{ id: 1, username: 'Wren' }, { id: 2, username: 'robin' }, { id: 3, username: 'KESTREL' }]);
    expect(filterMembers(members, 're').map((member) => member.username)).toEqual(['Wren', 'KESTREL']);
    expect(filterMembers(members, '  ')).toHaveLength(3);
    expect(filterMembers(members, 'zz')).toEqual([]);
  });

  it('knows the default role', () => {
    expect(rolesFromResponse([{ id: 1, name: 'everyone', is_default: 1 }, { id: 2, name: 'Mods', is_default: 0 }]).map((role) => role.isDefault)).toEqual([true, false]);
  });
});
