import { describe, expect, it } from 'vitest';
import { reasonBody } from './reason';

describe('kick and ban reason', () => {
  it.each([
    ['', {}],
    ['   ', {}],
    ['  spamming  ', { reason: 'spamming' }],
    ['x'.repeat(300), { reason: 'x'.repeat(256) }],
  ])('%j sends %j', (reason, body) => {
    expect(reasonBody(reason)).toEqual(body);
  });
});
