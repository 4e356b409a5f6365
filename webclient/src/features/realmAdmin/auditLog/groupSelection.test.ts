import { describe, expect, it } from 'vitest';
import { AUDIT_GROUPS, groupOfAction } from './actionGroups';
import { groupButtonLabel, toggleAction, toggleGroup } from './groupSelection';

const roles = AUDIT_GROUPS.find((group) => group.id === 'role')!;

describe('action group filter', () => {
  it.each([
    ['none chosen: the heading chooses the whole group', [], ['ROLE_CREATE', 'ROLE_UPDATE', 'ROLE_DELETE']],
    ['some chosen: the heading completes the group', ['ROLE_UPDATE'], ['ROLE_UPDATE', 'ROLE_CREATE', 'ROLE_DELETE']],
    ['all chosen: the heading clears the group', ['ROLE_CREATE', 'ROLE_UPDATE', 'ROLE_DELETE'], []],
    ['other groups are left alone either way', ['MEMBER_KICK', 'ROLE_CREATE', 'ROLE_UPDATE', 'ROLE_DELETE'], ['MEMBER_KICK']],
    ['and kept when the group fills up', ['MEMBER_KICK'], ['MEMBER_KICK', 'ROLE_CREATE', 'ROLE_UPDATE', 'ROLE_DELETE']],
  ])('%s', (_name, selected, expected) => {
    expect(toggleGroup(selected, roles)).toEqual(expected);
  });

  it('a check box adds or removes its one action', () => {
    expect(toggleAction(['ROLE_CREATE'], 'MEMBER_BAN')).toEqual(['ROLE_CREATE', 'MEMBER_BAN']);
    expect(toggleAction(['ROLE_CREATE', 'MEMBER_BAN'], 'ROLE_CREATE')).toEqual(['MEMBER_BAN']);
  });

  it.each([
    [[], { kind: 'all' }],
    [['MEMBER_KICK'], { kind: 'one', actionType: 'MEMBER_KICK' }],
    [['MEMBER_KICK', 'MEMBER_BAN'], { kind: 'many', count: 2 }],
  ])('the button for %j', (selected, label) => {
    expect(groupButtonLabel(selected)).toEqual(label);
  });

  it.each([
    ['EXPRESSION_CREATE', 'expression'],
    ['theater_youtube_cookies_cleared', 'server'],
    ['CATEGORY_OVERWRITE_DELETE', 'channel'],
    ['SOMETHING_NEW', 'server'],
  ])('%s is shown with the %s group', (actionType, group) => {
    expect(groupOfAction(actionType).id).toBe(group);
  });
});
