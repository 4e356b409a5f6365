// Emote codes of the federation, found in a text by one left-to-right scan. Every attempt
// at a position reads a bounded number of characters (origin, name and id have length
// limits), so a text of any length is scanned in linear time.

export const MAX_NAME_LENGTH = 64;
export const MAX_ID_LENGTH = 128;
export const MIN_ID_LENGTH = 3;
const MAX_HOST_LENGTH = 253;
const MAX_LEGACY_ADDRESS_LENGTH = 2048;

/** ":name:", ":sticker:name:", with an optional personal id and an optional realm origin in front. */
export interface EmoteCode {
  kind: 'code';
  start: number;
  end: number;
  raw: string;
  name: string;
  sticker: boolean;
  id: string | null;
  origin: string | null;
}

/** The older form that names the image address directly. */
export interface LegacyEmoteCode {
  kind: 'legacy';
  start: number;
  end: number;
  raw: string;
  name: string;
  sticker: boolean;
  address: string;
}

export type AnyEmoteCode = EmoteCode | LegacyEmoteCode;

const isCodeChar = (c: number) =>
  (c >= 97 && c <= 122) || (c >= 65 && c <= 90) || (c >= 48 && c <= 57) || c === 95 || c === 45;
const isHostChar = (c: number) => isCodeChar(c) || c === 46;
const isDigit = (c: number) => c >= 48 && c <= 57;
const COLON = 58;

/** Lower case, only a-z, 0-9, "_" and "-". */
export function normaliseCodeName(value: string): string {
  return value.toLowerCase().replace(/[^a-z0-9_-]/g, '');
}

/** End of a run of code characters starting at `from` (at most `limit` long, or -1 when longer). */
function readWord(text: string, from: number, limit: number): number {
  let at = from;
  while (at < text.length && isCodeChar(text.charCodeAt(at))) {
    at += 1;
    if (at - from > limit) return -1;
  }
  return at;
}

/** `name ":"` then optionally `id ":"`: the longest form that fits. */
function readNameAndId(text: string, from: number): { name: string; id: string | null; end: number } | null {
  const nameEnd = readWord(text, from, MAX_NAME_LENGTH);
  if (nameEnd <= from || text.charCodeAt(nameEnd) !== COLON) return null;
  const name = text.slice(from, nameEnd).toLowerCase();
  const idEnd = readWord(text, nameEnd + 1, MAX_ID_LENGTH);
  if (idEnd - (nameEnd + 1) >= MIN_ID_LENGTH && text.charCodeAt(idEnd) === COLON) {
    return { name, id: text.slice(nameEnd + 1, idEnd).toLowerCase(), end: idEnd + 1 };
  }
  return { name, id: null, end: nameEnd + 1 };
}

/** After the opening colon: an optional "sticker:" mark, then name and id. */
function readMarkedCode(text: string, from: number): { name: string; id: string | null; sticker: boolean; end: number } | null {
  if (text.slice(from, from + 8).toLowerCase() === 'sticker:') {
    const marked = readNameAndId(text, from + 8);
    if (marked) return { ...marked, sticker: true };
  }
  const plain = readNameAndId(text, from);
  return plain ? { ...plain, sticker: false } : null;
}

/** Candidate origins after the opening colon, the one with a port first. */
function readOrigins(text: string, from: number): { origin: string; end: number }[] {
  const head = text.slice(from, from + 8).toLowerCase();
  const scheme = head.startsWith('https://') ? 8 : head.startsWith('http://') ? 7 : 0;
  if (scheme === 0) return [];
  const hostStart = from + scheme;
  let hostEnd = hostStart;
  while (hostEnd < text.length && isHostChar(text.charCodeAt(hostEnd)) && hostEnd - hostStart < MAX_HOST_LENGTH) hostEnd += 1;
  if (hostEnd === hostStart || text.charCodeAt(hostEnd) !== COLON) return [];
  const found: { origin: string; end: number }[] = [];
  let portEnd = hostEnd + 1;
  while (portEnd < text.length && isDigit(text.charCodeAt(portEnd)) && portEnd - hostEnd <= 5) portEnd += 1;
  if (portEnd > hostEnd + 1 && portEnd - hostEnd - 1 <= 5 && text.charCodeAt(portEnd) === COLON) {
    found.push({ origin: text.slice(from, portEnd).toLowerCase(), end: portEnd });
  }
  found.push({ origin: text.slice(from, hostEnd).toLowerCase(), end: hostEnd });
  return found;
}

/** A colon code starting at `start` (which holds ":"), or null. */
export function readCodeAt(text: string, start: number): EmoteCode | null {
  for (const { origin, end } of readOrigins(text, start + 1)) {
    const code = readMarkedCode(text, end + 1);
    if (code) return { kind: 'code', start, raw: text.slice(start, code.end), origin, ...code };
  }
  const code = readMarkedCode(text, start + 1);
  if (!code) return null;
  return { kind: 'code', start, raw: text.slice(start, code.end), origin: null, ...code };
}

/** "[[emote:name|address]]" or "[[sticker:name|address]]" starting at `start`, or null. */
export function readLegacyAt(text: string, start: number): LegacyEmoteCode | null {
  const head = text.slice(start, start + 10).toLowerCase();
  const kind = head.startsWith('[[emote:') ? 'emote' : head.startsWith('[[sticker:') ? 'sticker' : null;
  if (!kind) return null;
  const nameStart = start + kind.length + 3;
  // Searches stay inside windows of bounded length, so many unclosed openings cannot make
  // the scan quadratic.
  const barOffset = text.slice(nameStart, nameStart + MAX_NAME_LENGTH * 4 + 1).indexOf('|');
  if (barOffset < 0) return null;
  const bar = nameStart + barOffset;
  const closeOffset = text.slice(bar + 1, bar + 1 + MAX_LEGACY_ADDRESS_LENGTH + 2).indexOf(']]');
  if (closeOffset < 0) return null;
  const close = bar + 1 + closeOffset;
  const address = text.slice(bar + 1, close).trim();
  if (!address || /[\s\]]/.test(address) || !hasExpressionPath(address)) return null;
  const name = normaliseCodeName(text.slice(nameStart, bar)).slice(0, MAX_NAME_LENGTH);
  return { kind: 'legacy', start, end: close + 2, raw: text.slice(start, close + 2), name, sticker: kind === 'sticker', address };
}

const EXPRESSION_PATHS = ['/ugc/expressions/', '/uploads/expressions/'];

function decodeQuietly(value: string): string {
  try {
    return decodeURIComponent(value);
  } catch {
    return value;
  }
}

/** The path of `address` (absolute or a bare path), percent-decoded, without query or fragment. */
export function addressPath(address: string): string {
  const decoded = decodeQuietly(address);
  const withoutOrigin = decoded.replace(/^[a-z][a-z0-9+.-]*:\/\/[^/?#]*/i, '');
  return withoutOrigin.split(/[?#]/)[0];
}

export function hasExpressionPath(address: string): boolean {
  const path = addressPath(address);
  return EXPRESSION_PATHS.some((marker) => path.includes(marker));
}

export function startsWithExpressionPath(address: string): boolean {
  return EXPRESSION_PATHS.some((marker) => address.startsWith(marker));
}

/** Every code of the text, left to right, none overlapping. */
export function findEmoteCodes(text: string): AnyEmoteCode[] {
  const found: AnyEmoteCode[] = [];
  let at = 0;
  while (at < text.length) {
    const c = text.charCodeAt(at);
    const code = c === COLON ? readCodeAt(text, at) : c === 91 && text.charCodeAt(at + 1) === 91 ? readLegacyAt(text, at) : null;
    if (code) {
      found.push(code);
      at = code.end;
    } else {
      at += 1;
    }
  }
  return found;
}

/** The code written back in its canonical text form. */
export function formatEmoteCode(code: Pick<EmoteCode, 'name' | 'sticker' | 'id' | 'origin'>): string {
  const parts = [code.origin, code.sticker ? 'sticker' : null, code.name, code.id].filter((part): part is string => part !== null);
  return `:${parts.join(':')}:`;
}
