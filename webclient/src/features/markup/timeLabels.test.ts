import { describe, expect, it } from 'vitest';
import { messageTimeLabel, relativeTimeLabel } from './timeLabels';

// 2026-03-10 15:04 in New York (UTC-4 after the clock change on 2026-03-08).
const now = Date.UTC(2026, 2, 10, 19, 4, 0);
const zone = { timeZone: 'America/New_York' };

describe('time labels', () => {
  it.each([
    ['today, 12-hour', Date.UTC(2026, 2, 10, 13, 5), '12', 'Today at 9:05 AM'],
    ['today, 24-hour', Date.UTC(2026, 2, 10, 22, 30), '24', 'Today at 18:30'],
    ['yesterday across the clock change', Date.UTC(2026, 2, 9, 4, 30), '12', 'Yesterday at 12:30 AM'],
    ['earlier', Date.UTC(2026, 2, 7, 17, 0), '24', '03/07/2026 12:00'],
    ['last year', Date.UTC(2025, 11, 31, 23, 59), '12', '12/31/2025 6:59 PM'],
  ] as const)('%s', (_name, at, timeFormat, expected) => {
    expect(messageTimeLabel(at, now, { ...zone, timeFormat })).toBe(expected);
  });

  it.each([
    [0, 'now'],
    [5, '5 seconds ago'],
    [45, '45 seconds ago'],
    [60, '1 minute ago'],
    [3_599, '59 minutes ago'],
    [3_600, '1 hour ago'],
    [86_399, '23 hours ago'],
    [86_400, 'yesterday'],
    [3 * 86_400, '3 days ago'],
    // One hour earlier on the clock: the week reaches back over the change to winter time.
    [7 * 86_400, 'Mar 3, 2026, 2:04 PM'],
  ])('%i seconds ago reads "%s"', (seconds, expected) => {
    expect(relativeTimeLabel(now - seconds * 1000, now, { ...zone, timeFormat: '12' }).replace(/\u202f/g, ' ')).toBe(expected);
  });
});
