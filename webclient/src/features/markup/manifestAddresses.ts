// Turns an expression manifest into the addresses the renderer draws.

export const EMOTE_PIXELS = 64;
export const STICKER_PIXELS = 320;

export interface ManifestEntry {
  name?: unknown;
  file_url?: unknown;
  absolute_url?: unknown;
  variants?: unknown;
  absolute_variants?: unknown;
}

export interface ExpressionAddresses {
  emote: string | null;
  sticker: string | null;
}

export type ExpressionMap = ReadonlyMap<string, ExpressionAddresses>;

const text = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value.trim() : null);

function variantList(value: unknown): { size: number; address: string }[] {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return [];
  return Object.entries(value as Record<string, unknown>)
    .map(([size, address]) => ({ size: Number(size), address: text(address) }))
    .filter((variant): variant is { size: number; address: string } => Number.isFinite(variant.size) && variant.address !== null);
}

/** The variant of exactly `wanted` pixels, else the largest smaller one, else the smallest. */
export function pickVariant(value: unknown, wanted: number): string | null {
  const variants = variantList(value);
  if (variants.length === 0) return null;
  const exact = variants.find((variant) => variant.size === wanted);
  if (exact) return exact.address;
  const smaller = variants.filter((variant) => variant.size < wanted).sort((a, b) => b.size - a.size);
  if (smaller.length > 0) return smaller[0].address;
  return [...variants].sort((a, b) => a.size - b.size)[0].address;
}

const isAbsolute = (address: string) => /^https?:\/\//i.test(address);

/** A relative address is taken on the manifest's origin; only http(s) results are kept. */
export function resolveOn(origin: string, address: string | null): string | null {
  if (!address) return null;
  try {
    const url = new URL(address, `${origin}/`);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** The address of one entry for a wanted size. */
export function entryAddress(entry: ManifestEntry, origin: string, wanted: number): string | null {
  const absoluteVariant = pickVariant(entry.absolute_variants, wanted);
  if (absoluteVariant && isAbsolute(absoluteVariant)) return resolveOn(origin, absoluteVariant);
  const relativeVariant = pickVariant(entry.variants, wanted);
  if (relativeVariant) return resolveOn(origin, relativeVariant);
  const absolute = text(entry.absolute_url);
  if (absolute && isAbsolute(absolute)) return resolveOn(origin, absolute);
  return resolveOn(origin, text(entry.file_url));
}

const entries = (manifest: Record<string, unknown>, key: string): ManifestEntry[] =>
  Array.isArray(manifest[key]) ? (manifest[key] as unknown[]).filter((entry): entry is ManifestEntry => !!entry && typeof entry === 'object') : [];

/** name → addresses; animated entries come before still ones and the first entry of a name wins. */
export function manifestToMap(manifest: unknown, origin: string): ExpressionMap {
  const map = new Map<string, { emote: string | null; sticker: string | null }>();
  if (!manifest || typeof manifest !== 'object' || Array.isArray(manifest)) return map;
  const body = manifest as Record<string, unknown>;
  const add = (kind: 'emote' | 'sticker', list: ManifestEntry[], wanted: number) => {
    for (const entry of list) {
      const name = text(entry.name)?.toLowerCase();
      if (!name) continue;
      const slot = map.get(name) ?? { emote: null, sticker: null };
      if (slot[kind] !== null) continue;
      const address = entryAddress(entry, origin, wanted);
      if (!address) continue;
      slot[kind] = address;
      map.set(name, slot);
    }
  };
  add('emote', [...entries(body, 'anim-emotes'), ...entries(body, 'emotes')], EMOTE_PIXELS);
  add('sticker', [...entries(body, 'anim-stickers'), ...entries(body, 'stickers')], STICKER_PIXELS);
  return map;
}
