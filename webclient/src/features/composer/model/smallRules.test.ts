import { describe, expect, it } from 'vitest';
import { combinedTags, toggleTag } from './nsfwTags';
import { slowModeSecondsLeft } from './slowMode';
import { uploadErrorText, uploadPercent } from './uploadError';
import { voiceExpiresAt } from './voiceExpiry';

describe('slowModeSecondsLeft', () => {
  const at = 1_000_000;
  it.each([
    [{ slowmode: 0, bypass: false, lastSentAtMs: at, nowMs: at }, 0],
    [{ slowmode: 10, bypass: true, lastSentAtMs: at, nowMs: at }, 0],
    [{ slowmode: 10, bypass: false, lastSentAtMs: null, nowMs: at }, 0],
    [{ slowmode: 10, bypass: false, lastSentAtMs: at, nowMs: at }, 10],
    [{ slowmode: 10, bypass: false, lastSentAtMs: at, nowMs: at + 9_001 }, 1],
    [{ slowmode: 10, bypass: false, lastSentAtMs: at, nowMs: at + 10_000 }, 0],
    [{ slowmode: 10, bypass: false, lastSentAtMs: at, nowMs: at - 5_000 }, 10],
  ])('%j leaves %d s', (input, expected) => expect(slowModeSecondsLeft(input)).toBe(expected));
});

describe('content tags', () => {
  it('joins every attachment\'s tags once, lower-cased', () => {
    expect(combinedTags([['spoiler', 'lewd'], [], ['Lewd', 'gore']])).toEqual(['gore', 'lewd', 'spoiler']);
    expect(combinedTags([[], []])).toEqual([]);
  });
  it('toggles a tag in and out', () => {
    expect(toggleTag(['lewd'], 'gore')).toEqual(['gore', 'lewd']);
    expect(toggleTag(['gore', 'lewd'], 'gore')).toEqual(['lewd']);
  });
});

describe('voice message expiry', () => {
  const now = 1_700_000_000_000;
  it.each([
    ['never', null],
    ['minutes30', now + 30 * 60_000],
    ['days3', now + 3 * 86_400_000],
    ['days30', now + 30 * 86_400_000],
  ] as const)('%s', (choice, expected) => expect(voiceExpiresAt(choice, now)).toBe(expected));
});

describe('upload failures and progress', () => {
  // The shape the HTTP library gives a failed request.
  const failure = (status: number, data: unknown) => Object.assign(new Error('failed'), { isAxiosError: true, response: { status, data } });
  it.each([
    [failure(413, { error: 'Payload too big' }), { key: 'tooLarge' }],
    [failure(403, { error: 'Missing permission: ATTACH_FILES' }), { key: 'service', error: 'Missing permission: ATTACH_FILES' }],
    [failure(500, 'oops'), { key: 'failed' }],
    [new Error('network'), { key: 'failed' }],
  ])('%#', (thrown, expected) => expect(uploadErrorText(thrown)).toEqual(expected));

  it.each([
    [0, 100, 0],
    [50, 200, 25],
    [199, 200, 99],
    [300, 200, 100],
    [10, undefined, 0],
  ])('%d of %s is %d %', (loaded, total, expected) => expect(uploadPercent(loaded, total)).toBe(expected));
});
