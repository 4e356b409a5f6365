// Rewrites the emote codes of a text about to be sent, so that it only names expressions
// the sender may use and other clients can find them.
import { sendableEmoteCodes } from './codeScopes';
import { formatEmoteCode, hasExpressionPath, type EmoteCode, type LegacyEmoteCode } from './emoteCodes';

/** Names of one realm's expressions that the picker has already loaded. */
export interface LoadedRealmNames {
  origin: string;
  emotes: ReadonlySet<string>;
  stickers: ReadonlySet<string>;
}

export interface NormaliseContext {
  /** The realm the text is sent in; null for direct and group messages. */
  realmOrigin: string | null;
  canUseExternalEmotes: boolean;
  canUseExternalStickers: boolean;
  /** Direct and group messages only: realms in the order their manifests were loaded. */
  loadedRealms?: readonly LoadedRealmNames[];
}

/** The http(s) origin of `value`, or null when it is not one. */
export function httpOrigin(value: string): string | null {
  try {
    const url = new URL(value);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.origin : null;
  } catch {
    return null;
  }
}

function normaliseCode(code: EmoteCode, context: NormaliseContext): string {
  const right = code.sticker ? context.canUseExternalStickers : context.canUseExternalEmotes;
  const id = right ? code.id : null;
  if (code.origin !== null) {
    const origin = httpOrigin(code.origin);
    const own = context.realmOrigin !== null && origin !== null && origin === httpOrigin(context.realmOrigin);
    if (origin === null || own || !right) return formatEmoteCode({ ...code, origin: null, id });
    return formatEmoteCode({ ...code, origin });
  }
  if (context.realmOrigin === null && code.id === null) {
    const realm = context.loadedRealms?.find((loaded) => (code.sticker ? loaded.stickers : loaded.emotes).has(code.name));
    if (realm) return formatEmoteCode({ ...code, origin: realm.origin });
  }
  return formatEmoteCode({ ...code, origin: null, id });
}

function normaliseLegacy(code: LegacyEmoteCode, context: NormaliseContext): string {
  const plain = `:${code.name || (code.sticker ? 'sticker' : 'emote')}:`;
  if (!hasExpressionPath(code.address)) return plain;
  const right = code.sticker ? context.canUseExternalStickers : context.canUseExternalEmotes;
  // A bare path lies on the realm's own origin.
  const addressOrigin = code.address.startsWith('/') ? context.realmOrigin && httpOrigin(context.realmOrigin) : httpOrigin(code.address);
  const realmOrigin = context.realmOrigin && httpOrigin(context.realmOrigin);
  if (addressOrigin !== realmOrigin && !right) return plain;
  return code.raw;
}

/** The text as it is sent: trimmed, with every code in the form the sender may use. */
export function normaliseEmoteCodes(text: string, context: NormaliseContext): string {
  const trimmed = text.trim();
  const parts: string[] = [];
  let at = 0;
  // Codes in code and inside addresses are text: rewriting them would change what was typed.
  for (const code of sendableEmoteCodes(trimmed)) {
    parts.push(trimmed.slice(at, code.start));
    parts.push(code.kind === 'code' ? normaliseCode(code, context) : normaliseLegacy(code, context));
    at = code.end;
  }
  parts.push(trimmed.slice(at));
  return parts.join('');
}
