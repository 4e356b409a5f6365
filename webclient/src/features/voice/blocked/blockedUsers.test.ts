import { describe, expect, it, vi } from 'vitest';
import { useFriendsStore } from '../../../stores/friendsStore';
import { blockedIdsOf, isBlocked, onBlockedUsersChange } from './blockedUsers';

describe('the blocked users voice reads', () => {
  it.each([
    { name: 'a friends store without a block list', state: { friends: [{ id: 7 }] }, expected: [] },
    { name: 'ids as numbers and strings', state: { blockedUsers: [7, '8', '', null] }, expected: ['7', '8'] },
    { name: 'user records', state: { blockedUsers: [{ id: 7, username: 'a' }, { username: 'no id' }] }, expected: ['7'] },
    { name: 'a set under the other name', state: { blockedUserIds: new Set(['9']) }, expected: ['9'] },
    { name: 'not a list', state: { blockedUsers: 'everyone' }, expected: [] },
  ])('$name', ({ state, expected }) => {
    expect([...blockedIdsOf(state)]).toEqual(expected);
  });

  it('answers from the friends store as it is now, and says when it changes', () => {
    expect(isBlocked(7)).toBe(false);
    const listener = vi.fn();
    const stop = onBlockedUsersChange(listener);
    useFriendsStore.setState({ blockedUsers: [7] } as never);
    expect(isBlocked(7)).toBe(true);
    expect(isBlocked('7')).toBe(true);
    expect(isBlocked(8)).toBe(false);
    expect(listener).toHaveBeenCalledTimes(1);
    stop();
    // The store's reset merges its initial fields; this one is not among them.
    useFriendsStore.setState({ blockedUsers: undefined } as never);
  });
});
