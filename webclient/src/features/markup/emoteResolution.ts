// What one emote code draws: a realm or personal expression, a standard emoji, or its text.
import { AUTH_BASE } from '../../config/authBase';
import { startsWithExpressionPath, type AnyEmoteCode, type EmoteCode } from './emoteCodes';
import { emojiForShortcode } from './emojiShortcodes';
import type { ExpressionMap } from './manifestAddresses';
import { personalManifestKey, realmManifestKey } from './manifestCache';
import { httpOrigin } from './normaliseEmoteCodes';

export type Drawn = { kind: 'emote' | 'sticker'; url: string; name: string } | { kind: 'emoji'; emoji: string; name: string } | { kind: 'text' };

export type ManifestLookup = (key: string) => ExpressionMap | null | undefined;

/** The manifests a code asks, in the order it asks them. */
export function manifestKeysFor(code: EmoteCode, realmAddress: string | null): { key: string; personalId?: string; origin?: string }[] {
  const keys: { key: string; personalId?: string; origin?: string }[] = [];
  if (code.id) keys.push({ key: personalManifestKey(code.id), personalId: code.id });
  const origin = code.origin ? httpOrigin(code.origin) : realmAddress ? httpOrigin(realmAddress) : null;
  const isCentral = origin !== null && origin === httpOrigin(AUTH_BASE);
  if (origin && (code.origin || !isCentral)) keys.push({ key: realmManifestKey(origin), origin });
  return keys;
}

/** The image address of an older-form code, or null when it must stay text. */
export function legacyAddress(address: string, realmAddress: string | null, pageOrigin: string | null): string | null {
  if (/^https?:\/\//i.test(address)) {
    try {
      return new URL(address).href;
    } catch {
      return null;
    }
  }
  if (!startsWithExpressionPath(address)) return null;
  const base = (realmAddress && httpOrigin(realmAddress)) || (pageOrigin && httpOrigin(pageOrigin));
  return base ? new URL(address, `${base}/`).href : null;
}

export function resolveCode(code: AnyEmoteCode, realmAddress: string | null, lookup: ManifestLookup, pageOrigin: string | null): Drawn {
  if (code.kind === 'legacy') {
    const url = legacyAddress(code.address, realmAddress, pageOrigin);
    return url ? { kind: code.sticker ? 'sticker' : 'emote', url, name: code.name } : { kind: 'text' };
  }
  let waiting = false;
  for (const { key } of manifestKeysFor(code, realmAddress)) {
    const manifest = lookup(key);
    waiting ||= manifest === undefined;
    const found = manifest?.get(code.name);
    if (!found) continue;
    if (!code.sticker && found.emote) return { kind: 'emote', url: found.emote, name: code.name };
    if (found.sticker) return { kind: 'sticker', url: found.sticker, name: code.name };
  }
  // A realm emote of the same name wins over the emoji, so the emoji waits for the manifest.
  if (!code.id && !code.origin && !code.sticker && !waiting) {
    const emoji = emojiForShortcode(code.name);
    if (emoji) return { kind: 'emoji', emoji, name: code.name };
  }
  return { kind: 'text' };
}
