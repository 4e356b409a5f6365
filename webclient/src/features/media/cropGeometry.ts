export interface Size {
  width: number;
  height: number;
}

export interface Offset {
  x: number;
  y: number;
}

export const MIN_ZOOM = 1;
export const MAX_ZOOM = 4;

/** Wide crops (banners) get a wider viewport than square-ish ones (icons). */
export function viewportSize(aspect: number): Size {
  const width = aspect > 1.2 ? 360 : 300;
  return { width, height: Math.round(width / aspect) };
}

/** The scale at which the image covers the viewport, times the zoom. */
export function coverScale(image: Size, viewport: Size, zoom: number): number {
  return Math.max(viewport.width / image.width, viewport.height / image.height) * zoom;
}

const clamp = (value: number, limit: number) => Math.min(Math.max(value, -limit), limit);

/**
 * The image sits centred in the viewport, moved by `offset`; it may move only as far as it still
 * covers the viewport on every side.
 */
export function clampOffset(offset: Offset, image: Size, viewport: Size, scale: number): Offset {
  const spareX = Math.max(0, (image.width * scale - viewport.width) / 2);
  const spareY = Math.max(0, (image.height * scale - viewport.height) / 2);
  return { x: clamp(offset.x, spareX) || 0, y: clamp(offset.y, spareY) || 0 };
}

/** The part of the image (in its own pixels) that the viewport shows. */
export function visibleSourceRect(offset: Offset, image: Size, viewport: Size, scale: number): { x: number; y: number; width: number; height: number } {
  const left = (viewport.width - image.width * scale) / 2 + offset.x;
  const top = (viewport.height - image.height * scale) / 2 + offset.y;
  return { x: (0 - left) / scale, y: (0 - top) / scale, width: viewport.width / scale, height: viewport.height / scale };
}

/** "photo.jpeg" becomes "photo-cropped.png". */
export function croppedFileName(name: string): string {
  const dot = name.lastIndexOf('.');
  return `${dot > 0 ? name.slice(0, dot) : name}-cropped.png`;
}
