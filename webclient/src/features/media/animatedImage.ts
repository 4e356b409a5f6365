const WEBP_SCAN_BYTES = 1024;

/**
 * Animated images would lose their animation on a canvas, so they go up as they are: every GIF, a
 * PNG named ".apng", and a WebP whose first kilobyte holds the ANIM chunk.
 */
export function isAnimatedImage(name: string, type: string, head: Uint8Array): boolean {
  const lower = name.toLowerCase();
  if (type === 'image/gif' || lower.endsWith('.gif')) return true;
  if (lower.endsWith('.apng')) return true;
  if (type === 'image/webp' || lower.endsWith('.webp')) {
    const text = String.fromCharCode(...head.subarray(0, WEBP_SCAN_BYTES));
    return text.includes('ANIM');
  }
  return false;
}

export async function fileIsAnimated(file: File): Promise<boolean> {
  const head = new Uint8Array(await file.slice(0, WEBP_SCAN_BYTES).arrayBuffer());
  return isAnimatedImage(file.name, file.type, head);
}
