import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { actionTitle, actorName, auditTime, detailLines, targetLabel, type AuditEntry } from './auditFormat';

const entry = (fields: Partial<AuditEntry>): AuditEntry => ({
  id: 1,
  action_type: 'MEMBER_KICK',
  moderator_id: 1,
  target_type: null,
  target_id: null,
  details: {},
  created_at: 0,
  ...fields,
});

describe('audit log entries', () => {
  it.each([
    ['MEMBER_KICK', 'Member Kick'],
    ['CHANNEL_OVERWRITE_CREATE', 'Channel Overwrite Create'],
    ['theater_youtube_cookies_updated', 'Theater Youtube Cookies Updated'],
    ['BOT_TOKEN_REGENERATE', 'Bot Token Regenerate'],
  ])('%s is titled "%s"', (actionType, title) => {
    expect(actionTitle(actionType)).toBe(title);
  });

  it.each([
    ['plain members by their titles', { reason: 'spam', channel_name: 'general' }, ['Reason: spam', 'Channel Name: general']],
    ['a missing value and an object', { reason: null, target: { allow: 1, deny: 0 } }, ['Reason: —', 'Target: {"allow":1,"deny":0}']],
    ['before and after as one change', { before: [1], after: [1, 2] }, ['Change: [1] → [1,2]']],
    ['only an after: the before is missing', { after: 30 }, ['Change: — → 30']],
    [
      'each member of changes',
      { changes: { name: { before: 'Mods', after: 'Moderators' }, mentionAlias: { before: null, after: '@all' } } },
      ['Name: Mods → Moderators', 'Mention Alias: — → @all'],
    ],
    ['no details', null, []],
  ])('details: %s', (_name, details, lines) => {
    expect(detailLines(details as Record<string, unknown> | null, 'Change')).toEqual(lines);
  });

  const users = { 5: { display_name: 'Wren', username: 'wren' }, 6: { display_name: null, username: 'robin' } };
  const members = [{ id: 9, username: 'finch' }];
  it.each([
    ['the realm itself', null, 'System'],
    ['the display name from the page', 5, 'Wren'],
    ['the user name when there is no display name', 6, 'robin'],
    ['the member list when the page has no entry', 9, 'finch'],
    ['the bare id when nobody knows the user', 12, '12'],
  ])('actor: %s', (_name, moderatorId, name) => {
    expect(actorName(entry({ moderator_id: moderatorId }), users, members, 'System')).toBe(name);
  });

  it('names a target only when it is a user', () => {
    expect(targetLabel(entry({ target_type: 'user', target_id: '6' }), users, members)).toBe('→ robin');
    expect(targetLabel(entry({ target_type: 'role', target_id: '6' }), users, members)).toBeNull();
  });

  describe('times', () => {
    let savedZone: string | undefined;
    beforeEach(() => {
      savedZone = process.env.TZ;
      process.env.TZ = 'UTC';
    });
    afterEach(() => {
      process.env.TZ = savedZone;
    });

    it.each([
      ['12', Date.parse('2026-12-15T17:05:00Z') / 1000, 'Dec 15, 2026, 5:05 PM'],
      ['24', Date.parse('2026-12-15T17:05:00Z') / 1000, 'Dec 15, 2026, 17:05'],
      // Midnight on the 24-hour clock is 00, never 24.
      ['24', Date.parse('2026-12-15T00:07:00Z') / 1000, 'Dec 15, 2026, 00:07'],
      ['12', Date.parse('2026-12-15T00:07:00Z') / 1000, 'Dec 15, 2026, 12:07 AM'],
    ])('on the %s-hour clock', (format, seconds, text) => {
      expect(auditTime(seconds, format).replace(/\u202f/g, ' ')).toBe(text);
    });
  });
});
