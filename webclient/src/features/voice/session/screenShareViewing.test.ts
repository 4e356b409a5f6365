import { describe, expect, it } from 'vitest';
import { receiveTarget, shareSource } from './screenShareViewing';

describe('what a viewer asks for', () => {
  const source = { height: 1440, fps: 60 };
  it.each([
    { quality: 'high', expected: { width: 2560, height: 1440, fps: 60, high: true } },
    { quality: 'medium', expected: { width: 1280, height: 720, fps: 48, high: false } },
    { quality: 'low', expected: { width: 640, height: 360, fps: 24, high: false } },
  ] as const)('$quality', ({ quality, expected }) => {
    expect(receiveTarget(quality, source, null)).toEqual(expected);
  });

  it.each([
    { name: 'a small share, medium', quality: 'medium', share: { height: 480, fps: 30 }, height: 360, fps: 30 },
    { name: 'a small share, low', quality: 'low', share: { height: 480, fps: 30 }, height: 180, fps: 24 },
  ] as const)('keeps the floors: $name', ({ quality, share, height, fps }) => {
    expect(receiveTarget(quality, share, null)).toMatchObject({ height, fps });
  });

  it('auto follows the element in device pixels, at least 320 by 180, at the source rate or 30', () => {
    expect(receiveTarget('auto', { height: 1080, fps: null }, { width: 800, height: 450, pixelRatio: 2 })).toEqual({ width: 1600, height: 900, fps: 30, high: false });
    expect(receiveTarget('auto', { height: 1080, fps: 60 }, { width: 100, height: 50, pixelRatio: 1 })).toEqual({ width: 320, height: 180, fps: 60, high: false });
  });

  it.each([
    { name: 'the track name', track: 'wrenhold:screen-share-video:1080p60', metadata: null, expected: { height: 1080, fps: 60 } },
    { name: 'the publisher metadata', track: 'screen', metadata: { screenShareVideoTarget: { height: 720, fps: 30 } }, expected: { height: 720, fps: 30 } },
  ])('takes the share size from $name', ({ track, metadata, expected }) => {
    expect(shareSource({ name: track, participantId: '2' }, metadata)).toEqual(expected);
  });
});
