// A source's emotes or stickers from its manifest, the search over them, and the code each
// one is inserted as.
import { EMOTE_PIXELS, entryAddress, formatEmoteCode, httpOrigin, normaliseCodeName, STICKER_PIXELS, type ManifestEntry } from '../../markup';
import type { PickerSource, PickerTab } from './sources';

export interface PickerExpression {
  name: string;
  url: string;
}

const listOf = (manifest: Record<string, unknown>, key: string): ManifestEntry[] =>
  Array.isArray(manifest[key]) ? (manifest[key] as unknown[]).filter((entry): entry is ManifestEntry => !!entry && typeof entry === 'object') : [];

/** Still ones first, then animated ones; an entry without a usable name or address is left out. */
export function manifestItems(manifest: unknown, origin: string, tab: PickerTab): PickerExpression[] {
  if (!manifest || typeof manifest !== 'object' || Array.isArray(manifest)) return [];
  const body = manifest as Record<string, unknown>;
  const [still, animated, pixels] = tab === 'emojis' ? ['emotes', 'anim-emotes', EMOTE_PIXELS] : ['stickers', 'anim-stickers', STICKER_PIXELS];
  const items: PickerExpression[] = [];
  for (const entry of [...listOf(body, still), ...listOf(body, animated)]) {
    const name = typeof entry.name === 'string' ? normaliseCodeName(entry.name) : '';
    const url = entryAddress(entry, origin, pixels);
    if (name && url) items.push({ name, url });
  }
  return items;
}

/** Trimmed, case-insensitive: the items whose name contains the text. */
export function filterExpressions(items: readonly PickerExpression[], search: string): PickerExpression[] {
  const wanted = search.trim().toLowerCase();
  return wanted ? items.filter((item) => item.name.includes(wanted)) : [...items];
}

/**
 * The code an expression is inserted as: the local form for the realm being shown, the origin
 * form for another realm, the form with the user's central id for a personal one.
 */
export function insertCode(name: string, source: PickerSource, tab: PickerTab, centralUserId: string | null): string | null {
  const sticker = tab === 'stickers';
  if (source.isDefault) return null;
  if (source.isPersonal) return centralUserId ? formatEmoteCode({ name, sticker, id: centralUserId, origin: null }) : null;
  if (source.isCurrent) return formatEmoteCode({ name, sticker, id: null, origin: null });
  const origin = httpOrigin(source.url);
  return origin ? formatEmoteCode({ name, sticker, id: null, origin }) : null;
}
