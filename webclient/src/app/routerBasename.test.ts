import { describe, expect, it } from 'vitest';
import { routerBasename } from './routerBasename';

describe('routerBasename', () => {
  it.each([
    ['http://h/', ''],
    ['http://h/index.html', ''],
    ['http://h/some/base/', '/some/base'],
    ['http://h/some/base/index.html?standalone=x', '/some/base'],
  ])('%s -> %j', (baseUri, expected) => {
    expect(routerBasename(baseUri)).toBe(expected);
  });
});
