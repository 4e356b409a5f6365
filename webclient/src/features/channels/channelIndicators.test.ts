import { describe, expect, it } from 'vitest';
import { badgeText, channelIndicator, newestOtherMessageAt, type ChannelIndicatorInput } from './channelIndicators';

describe('how a channel shows in the list', () => {
  const cases: Array<{ case: string; input: ChannelIndicatorInput; unread: boolean; mentions: number; muted: boolean }> = [
    { case: 'nothing new', input: { active: false }, unread: false, mentions: 0, muted: false },
    { case: 'counted messages', input: { active: false, unreadCount: 3 }, unread: true, mentions: 0, muted: false },
    { case: 'a mention', input: { active: false, unreadCount: 1, mentionCount: 1 }, unread: true, mentions: 1, muted: false },
    { case: 'a mention whose message was not counted', input: { active: false, mentionCount: 2 }, unread: true, mentions: 2, muted: false },
    { case: 'the open channel shows nothing', input: { active: true, unreadCount: 5, mentionCount: 2 }, unread: false, mentions: 0, muted: false },
    { case: 'muted: not bold, dimmed', input: { active: false, unreadCount: 5, prefs: { muted: true } }, unread: false, mentions: 0, muted: true },
    { case: 'muted: a mention still shows', input: { active: false, unreadCount: 1, mentionCount: 1, prefs: { muted: true } }, unread: false, mentions: 1, muted: true },
    { case: 'open and muted stays dimmed', input: { active: true, prefs: { muted: true } }, unread: false, mentions: 0, muted: true },
    { case: 'a message newer than the read mark', input: { active: false, prefs: { lastReadAt: 100 }, newestOtherMessageAt: 101 }, unread: true, mentions: 0, muted: false },
    { case: 'a message from the second of the read mark', input: { active: false, prefs: { lastReadAt: 100 }, newestOtherMessageAt: 100 }, unread: false, mentions: 0, muted: false },
    { case: 'no read mark known', input: { active: false, prefs: { lastReadAt: null }, newestOtherMessageAt: 101 }, unread: false, mentions: 0, muted: false },
    { case: 'counts that are not counts', input: { active: false, unreadCount: -2, mentionCount: Number.NaN }, unread: false, mentions: 0, muted: false },
  ];
  it.each(cases)('$case', ({ input, unread, mentions, muted }) => {
    expect(channelIndicator(input)).toEqual({ unread, mentions, muted });
  });

  it.each([
    [1, '1'],
    [99, '99'],
    [100, '99+'],
  ])('a badge of %i reads %s', (count, text) => {
    expect(badgeText(count)).toBe(text);
  });
});

describe('the newest message by somebody else', () => {
  const self = { id: '7', username: 'wren' };
  it.each([
    { case: 'none held', messages: [], newest: null },
    { case: 'the latest of others', messages: [{ created_at: 10, user_id: 1 }, { created_at: 30, user_id: 2 }, { created_at: 20, user_id: 1 }], newest: 30 },
    { case: 'own messages by id are left out', messages: [{ created_at: 10, user_id: 1 }, { created_at: 50, user_id: 7 }], newest: 10 },
    { case: 'own messages by name are left out', messages: [{ created_at: 10, user_id: 1 }, { created_at: 50, user_id: 99, username: 'wren' }], newest: 10 },
    { case: 'messages still sending are left out', messages: [{ created_at: 60, user_id: 1, status: 'sending' }], newest: null },
  ])('$case', ({ messages, newest }) => {
    expect(newestOtherMessageAt(messages, self)).toBe(newest);
  });
});
