import { describe, expect, it } from 'vitest';
import { defaultScheduleTime, fromLocalInput, scheduleProblem, toLocalInput } from './scheduleTime';

const NOW = new Date(2026, 5, 10, 12, 0, 0).getTime();
const MIN = 60_000;
const DAY = 24 * 60 * MIN;

describe('schedule limits', () => {
  it.each([
    ['channel', NOW + 30 * 1000, 'tooSoon'],
    ['channel', NOW - MIN, 'tooSoon'],
    ['channel', NOW + MIN, null],
    ['channel', NOW + 30 * DAY, null],
    ['channel', NOW + 30 * DAY + MIN, 'tooLate'],
    ['direct', NOW + DAY, null],
    ['direct', NOW + DAY + MIN, 'tooLate'],
    ['direct', Number.NaN, 'invalid'],
  ] as const)('%s at %d', (scope, at, problem) => expect(scheduleProblem(at, NOW, scope)).toBe(problem));

  it('presets one hour ahead, within the limits of either scope', () => {
    expect(defaultScheduleTime(NOW, 'channel')).toBe(NOW + 60 * MIN);
    expect(defaultScheduleTime(NOW, 'direct')).toBe(NOW + 60 * MIN);
    expect(scheduleProblem(defaultScheduleTime(NOW, 'direct'), NOW, 'direct')).toBeNull();
  });
});

describe('local date-and-time field', () => {
  it('writes and reads back local minutes', () => {
    expect(toLocalInput(NOW + 5 * MIN)).toBe('2026-06-10T12:05');
    expect(fromLocalInput('2026-06-10T12:05')).toBe(NOW + 5 * MIN);
    expect(fromLocalInput('2026-06-10T12:05:30')).toBe(NOW + 5 * MIN + 30_000);
  });

  it.each(['', '2026-06-10', 'tomorrow', '2026-06-10 12:05'])('%j is no time', (value) => expect(fromLocalInput(value)).toBeNaN());
});
