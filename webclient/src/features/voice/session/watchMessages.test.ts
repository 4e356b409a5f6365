import { describe, expect, it } from 'vitest';
import { applyWatchMessage, encodeWatchMessage, parseWatchMessage, type WatchMessage } from './watchMessages';

const snapshot = (targetUserId: string, ids: string[]): WatchMessage => ({
  type: 'screen-share-watchers-snapshot',
  targetUserId,
  viewers: ids.map((id) => ({ id, username: `user${id}`, avatar: null, accountType: null })),
});
const watch = (targetUserId: string, watching: boolean): WatchMessage => ({ type: 'screen-share-watch', targetUserId, watching });

describe('screen-share watch messages', () => {
  it.each([
    { name: 'a sharer publishes its own viewers', message: snapshot('2', ['3']), sender: '2', self: '1', before: {}, after: { '2': ['3'] } },
    { name: 'someone else forges a sharer\'s viewers', message: snapshot('2', ['3', '4']), sender: '4', self: '1', before: { '2': ['3'] }, after: null },
    { name: 'server data without a sender', message: snapshot('2', ['3']), sender: undefined, self: '1', before: {}, after: null },
    { name: 'a viewer starts watching my share', message: watch('1', true), sender: '3', self: '1', before: {}, after: { '1': ['3'] } },
    { name: 'a viewer stops watching my share', message: watch('1', false), sender: '3', self: '1', before: { '1': ['3', '4'] }, after: { '1': ['4'] } },
    { name: 'a watch aimed at someone else\'s share', message: watch('2', true), sender: '3', self: '1', before: {}, after: null },
    { name: 'my own echo', message: watch('1', true), sender: '1', self: '1', before: {}, after: null },
  ])('$name', ({ message, sender, self, before, after }) => {
    expect(applyWatchMessage(before as Record<string, string[]>, message, sender, self)).toEqual(after);
  });

  it('reads what it writes and refuses what is not a watch message', () => {
    expect(parseWatchMessage(encodeWatchMessage(watch('1', true)))).toEqual(watch('1', true));
    expect(parseWatchMessage(new TextEncoder().encode('{"type":"screen-share-watch","targetUserId":"1"}'))).toBeNull();
    expect(parseWatchMessage(new TextEncoder().encode('not json'))).toBeNull();
  });
});
