/** Colour arithmetic for the contrast rules: sRGB hex in, WCAG 2 relative luminance out. */
export interface Rgba {
  r: number;
  g: number;
  b: number;
  /** 0..1 */
  a: number;
}

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;

/** Reads #rgb, #rgba, #rrggbb and #rrggbbaa; anything else (CSS itself rejects it) gives null. */
export function parseHexColor(value: string): Rgba | null {
  const match = HEX.exec(value.trim());
  if (!match) return null;
  let digits = match[1];
  if (digits.length <= 4) digits = [...digits].map((digit) => digit + digit).join('');
  const channel = (index: number) => parseInt(digits.slice(index * 2, index * 2 + 2), 16);
  return { r: channel(0), g: channel(1), b: channel(2), a: digits.length === 8 ? channel(3) / 255 : 1 };
}

const twoDigits = (value: number) => Math.round(Math.min(255, Math.max(0, value))).toString(16).padStart(2, '0');

export const toHex = ({ r, g, b }: Rgba): string => `#${twoDigits(r)}${twoDigits(g)}${twoDigits(b)}`;

/** Paints a colour that may be translucent over an opaque backdrop. */
export function composite(top: Rgba, backdrop: Rgba): Rgba {
  const blend = (front: number, back: number) => front * top.a + back * (1 - top.a);
  return { r: blend(top.r, backdrop.r), g: blend(top.g, backdrop.g), b: blend(top.b, backdrop.b), a: 1 };
}

/** Moves `from` toward `to` by `amount` (0 keeps it, 1 reaches `to`). */
export function mix(from: Rgba, to: Rgba, amount: number): Rgba {
  const step = (a: number, b: number) => a + (b - a) * amount;
  return { r: step(from.r, to.r), g: step(from.g, to.g), b: step(from.b, to.b), a: 1 };
}

const linear = (channel: number) => {
  const value = channel / 255;
  return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
};

export const relativeLuminance = ({ r, g, b }: Rgba): number => 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);

/** WCAG contrast ratio, 1 to 21, of two opaque colours. */
export function contrastRatio(first: Rgba, second: Rgba): number {
  const a = relativeLuminance(first);
  const b = relativeLuminance(second);
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

export const WHITE: Rgba = { r: 255, g: 255, b: 255, a: 1 };
export const BLACK: Rgba = { r: 0, g: 0, b: 0, a: 1 };
