import { describe, expect, it } from 'vitest';
import { isAnimatedImage } from './animatedImage';
import { clampOffset, coverScale, croppedFileName, viewportSize, visibleSourceRect } from './cropGeometry';

describe('crop geometry', () => {
  it.each([
    [1, { width: 300, height: 300 }],
    [8 / 3, { width: 360, height: 135 }],
    [1.2, { width: 300, height: 250 }],
    [1.21, { width: 360, height: 298 }],
  ])('viewport for aspect %d', (aspect, size) => {
    expect(viewportSize(aspect)).toEqual(size);
  });

  it.each([
    [{ width: 600, height: 300 }, { width: 300, height: 300 }, 1, 1],
    [{ width: 100, height: 400 }, { width: 300, height: 300 }, 1, 3],
    [{ width: 1600, height: 900 }, { width: 360, height: 135 }, 2, 0.45],
  ])('cover scale of %j in %j at zoom %d', (image, viewport, zoom, scale) => {
    expect(coverScale(image, viewport, zoom)).toBeCloseTo(scale);
  });

  it('keeps the image over the whole viewport however far it is dragged', () => {
    const image = { width: 600, height: 300 };
    const viewport = { width: 300, height: 300 };
    expect(clampOffset({ x: 1000, y: -1000 }, image, viewport, 1)).toEqual({ x: 150, y: 0 });
    expect(clampOffset({ x: -40, y: 20 }, image, viewport, 2)).toEqual({ x: -40, y: 20 });
    const rect = visibleSourceRect(clampOffset({ x: 1000, y: 0 }, image, viewport, 1), image, viewport, 1);
    expect(rect).toEqual({ x: 0, y: 0, width: 300, height: 300 });
    const far = visibleSourceRect(clampOffset({ x: -1000, y: 0 }, image, viewport, 1), image, viewport, 1);
    expect(far.x + far.width).toBe(600);
  });

  it.each([
    ['photo.jpeg', 'photo-cropped.png'],
    ['my.banner.png', 'my.banner-cropped.png'],
    ['noext', 'noext-cropped.png'],
  ])('%s is uploaded as %s', (name, cropped) => {
    expect(croppedFileName(name)).toBe(cropped);
  });

  const bytes = (text: string) => new TextEncoder().encode(text);
  it.each([
    ['a.gif', 'image/gif', '', true],
    ['a.apng', 'image/png', '', true],
    ['a.png', 'image/png', '', false],
    ['a.webp', 'image/webp', 'RIFF....WEBPVP8XANIM', true],
    ['a.webp', 'image/webp', 'RIFF....WEBPVP8 ', false],
    [`a.webp`, 'image/webp', `RIFF${' '.repeat(1100)}ANIM`, false],
    ['a.jpg', 'image/jpeg', 'ANIM', false],
  ])('%s (%s) animated: %s', (name, type, head, animated) => {
    expect(isAnimatedImage(name, type, bytes(head))).toBe(animated);
  });
});
