import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { FailureLimiter } from '../src/shared/failure-limiter.js';
import { RateLimiter } from '../src/shared/rate-limiter.js';

describe('rate limiter', () => {
  test('a burst passes, the excess is refused, and tokens come back at the set rate for that key only', () => {
    let now = 1_000_000;
    const limiter = new RateLimiter({ burst: 3, perSecond: 2 }, () => now);
    assert.deepEqual([1, 2, 3, 4].map(() => limiter.take('a')), [true, true, true, false]);
    assert.equal(limiter.take('b'), true, 'another key has its own bucket');
    now += 499;
    assert.equal(limiter.take('a'), false, 'not yet a whole token back');
    now += 1;
    assert.equal(limiter.take('a'), true);
    now += 60_000;
    assert.deepEqual([1, 2, 3, 4].map(() => limiter.take('a')), [true, true, true, false], 'an idle bucket refills to the burst, no further');
  });
});

describe('failure limiter', () => {
  test('blocks a key after the set number of failures within the window, then forgets it', () => {
    let now = 0;
    const limiter = new FailureLimiter(3, 1000);
    for (let failure = 0; failure < 3; failure++) limiter.recordFailure('name|address', (now += 10));
    assert.equal(limiter.isBlocked('name|address', now), true);
    assert.equal(limiter.isBlocked('name|other-address', now), false);
    assert.equal(limiter.isBlocked('name|address', now + 1000), false);
  });

  test('keys whose failures aged out are dropped, so made-up names do not pile up', () => {
    const limiter = new FailureLimiter(3, 1000);
    for (let index = 0; index < 500; index++) limiter.recordFailure(`made-up-${index}|address`, 5000 + index);
    assert.equal(limiter.size, 500);
    limiter.recordFailure('late|address', 10_000);
    assert.equal(limiter.size, 1);
  });
});
