import { describe, expect, it } from 'vitest';
import { routerBasename } from './routerBasename';

describe('routerBasename', () => {
  it.each([
    ['/', ''],
    ['/some/base/', '/some/base'],
    ['/app/', '/app'],
  ])('%s -> %j', (basePath, expected) => {
    expect(routerBasename(basePath)).toBe(expected);
  });
});
