// What an uploaded file really is, read from its bytes: the declared type and the file name are
// the sender's word and are not trusted.

export interface ImageContent {
  mime: 'image/png' | 'image/apng' | 'image/jpeg' | 'image/gif' | 'image/webp';
  extension: string;
  animated: boolean;
}

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

/** A PNG is animated when an acTL chunk comes before the first IDAT. */
function pngIsAnimated(bytes: Buffer): boolean | null {
  let at = 8;
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    if (type === 'acTL') return true;
    if (type === 'IDAT' || type === 'IEND') return false;
    at += 12 + length;
  }
  return null;
}

/** More than one graphic control block, or the looping extension, makes a GIF animated. */
function gifIsAnimated(bytes: Buffer): boolean {
  if (bytes.includes('NETSCAPE2.0', 0, 'latin1')) return true;
  const control = Buffer.from([0x21, 0xf9, 0x04]);
  const first = bytes.indexOf(control);
  return first >= 0 && bytes.indexOf(control, first + 3) >= 0;
}

/** The image kind of `bytes`, or null when they are not a PNG, JPEG, GIF or WebP image. */
export function sniffImage(bytes: Buffer): ImageContent | null {
  if (bytes.length >= 33 && bytes.subarray(0, 8).equals(PNG_SIGNATURE) && bytes.toString('latin1', 12, 16) === 'IHDR') {
    const animated = pngIsAnimated(bytes);
    if (animated === null) return null;
    return animated ? { mime: 'image/apng', extension: '.png', animated } : { mime: 'image/png', extension: '.png', animated };
  }
  if (bytes.length >= 4 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return { mime: 'image/jpeg', extension: '.jpg', animated: false };
  if (bytes.length >= 13 && /^GIF8[79]a$/.test(bytes.toString('latin1', 0, 6))) return { mime: 'image/gif', extension: '.gif', animated: gifIsAnimated(bytes) };
  if (bytes.length >= 21 && bytes.toString('latin1', 0, 4) === 'RIFF' && bytes.toString('latin1', 8, 12) === 'WEBP') {
    const chunk = bytes.toString('latin1', 12, 16);
    if (chunk !== 'VP8 ' && chunk !== 'VP8L' && chunk !== 'VP8X') return null;
    // The extended header's flags byte: bit 1 marks an animation.
    return { mime: 'image/webp', extension: '.webp', animated: chunk === 'VP8X' && (bytes[20] & 0x02) !== 0 };
  }
  return null;
}
