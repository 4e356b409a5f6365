import { describe, expect, it } from 'vitest';
import { isStandaloneWizard } from './standaloneMode';

describe('isStandaloneWizard', () => {
  it.each([
    ['?standalone=screenshare-wizard', undefined, true],
    ['?x=1&standalone=screenshare-wizard', undefined, true],
    ['', 'screenshare-wizard', true],
    ['?standalone=other', undefined, false],
    ['?standalone=SCREENSHARE-WIZARD', undefined, false],
    ['', true, false],
  ])('search %j with global %j -> %s', (search, globalValue, expected) => {
    expect(isStandaloneWizard(search, globalValue)).toBe(expected);
  });
});
