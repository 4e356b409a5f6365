import { describe, expect, it } from 'vitest';
import { compareVersions, isNewerVersion } from './compareVersions';

describe('version comparison', () => {
  it.each([
    ['1.9.0-beta', '1.8.1', true],
    ['1.8.1', '1.8.1', false],
    ['1.8', '1.8.0', false],
    ['1.8.0.1', '1.8', true],
    ['1.10.0', '1.9.9', true],
    ['1.8.1-rc.9', '1.8.1', false],
    ['2', '1.99.99', true],
    ['1.7.9', '1.8.1', false],
  ])('%s newer than %s: %s', (candidate, current, newer) => {
    expect(isNewerVersion(candidate, current)).toBe(newer);
  });

  it('orders both ways', () => {
    expect(compareVersions('1.2.3', '1.2.4')).toBe(-1);
    expect(compareVersions('1.2.4', '1.2.3')).toBe(1);
  });
});
