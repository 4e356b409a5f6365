import { describe, expect, it } from 'vitest';
import { expiryLabel, usesLabel } from './inviteLabels';

const NOW = 1_700_000_000;
const HOUR = 3600;

describe('invite labels', () => {
  it.each([
    [null, { kind: 'never' }],
    [NOW - 1, { kind: 'expired' }],
    [NOW, { kind: 'expired' }],
    [NOW + 3 * 24 * HOUR + 5 * HOUR, { kind: 'days', count: 3 }],
    [NOW + 24 * HOUR, { kind: 'days', count: 1 }],
    [NOW + 24 * HOUR - 1, { kind: 'hours', count: 23 }],
    [NOW + HOUR, { kind: 'hours', count: 1 }],
    [NOW + HOUR - 1, { kind: 'underHour' }],
  ])('expiry %j reads %j', (expiresAt, label) => {
    expect(expiryLabel(expiresAt, NOW)).toEqual(label);
  });

  it.each([
    [0, 0, '0 / ∞'],
    [3, 10, '3 / 10'],
    [2, null, '2 / ∞'],
  ])('uses %d of %j reads %s', (uses, max, text) => {
    expect(usesLabel(uses, max)).toBe(text);
  });
});
