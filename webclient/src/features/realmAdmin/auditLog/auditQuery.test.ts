import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { NO_FILTERS, buildAuditQuery, endOfLocalDay, startOfLocalDay } from './auditQuery';

describe('audit log query', () => {
  let savedZone: string | undefined;
  beforeEach(() => {
    savedZone = process.env.TZ;
  });
  afterEach(() => {
    process.env.TZ = savedZone;
  });

  it.each([
    // zone, day, first second of the day, last second of the day (UTC instants)
    ['UTC', '2026-12-15', '2026-12-15T00:00:00Z', '2026-12-15T23:59:59Z'],
    ['America/New_York', '2026-12-15', '2026-12-15T05:00:00Z', '2026-12-16T04:59:59Z'],
    // The day clocks spring forward is 23 hours long, and the day they fall back 25.
    ['America/New_York', '2026-03-08', '2026-03-08T05:00:00Z', '2026-03-09T03:59:59Z'],
    ['America/New_York', '2026-11-01', '2026-11-01T04:00:00Z', '2026-11-02T04:59:59Z'],
    ['Asia/Tokyo', '2026-01-01', '2025-12-31T15:00:00Z', '2026-01-01T14:59:59Z'],
  ])('in %s, %s runs from its local midnight to 23:59:59 local', (zone, day, first, last) => {
    process.env.TZ = zone;
    expect(startOfLocalDay(day)).toBe(Date.parse(first) / 1000);
    expect(endOfLocalDay(day)).toBe(Date.parse(last) / 1000);
    // One date in both fields covers that whole local day.
    const query = buildAuditQuery({ ...NO_FILTERS, fromDate: day, toDate: day });
    expect(query).toMatchObject({ after: Date.parse(first) / 1000, before: Date.parse(last) / 1000 });
  });

  it.each([
    ['no filter at all', NO_FILTERS, null, { limit: 50 }],
    [
      'chosen actions joined by commas, the actor trimmed',
      { ...NO_FILTERS, actionTypes: ['ROLE_CREATE', 'ROLE_UPDATE'], actorId: ' 7 ' },
      null,
      { limit: 50, action_types: 'ROLE_CREATE,ROLE_UPDATE', actor_id: '7' },
    ],
    ['the cursor when loading more', NO_FILTERS, 41, { limit: 50, cursor: 41 }],
    ['a blank actor and an unreadable date are left out', { ...NO_FILTERS, actorId: '   ', fromDate: 'soon' }, null, { limit: 50 }],
  ])('%s', (_name, filters, cursor, expected) => {
    process.env.TZ = 'UTC';
    expect(buildAuditQuery(filters, cursor)).toEqual(expected);
  });
});
