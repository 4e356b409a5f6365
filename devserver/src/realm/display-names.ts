import type { Db } from '../shared/store/database.js';
import { conflict } from '../shared/http-error.js';
import { findUserByName } from './store/users.js';

/**
 * Characters a name may not carry because they are invisible or change how the text around them is
 * drawn: control characters, format characters (bidi overrides, zero-width spaces and joiners, tags),
 * line and paragraph separators, and the Hangul fillers that render as blank space. A zero-width
 * joiner stays where it glues two pictographs into one emoji.
 */
const HIDDEN = /[\p{Cc}\p{Zl}\p{Zp}\u115F\u1160\u3164\uFFA0]|(?!(?<=\p{Extended_Pictographic}\uFE0F?)\u200D(?=\p{Extended_Pictographic}))\p{Cf}/gu;

/** The name as it will be shown: hidden characters removed, runs of blanks made one; null when nothing is left. */
export function cleanDisplayName(text: string | null | undefined): string | null {
  if (!text) return null;
  const cleaned = text.replace(HIDDEN, '').replace(/\s+/gu, ' ').trim();
  return cleaned || null;
}

/** True when the name reads as another member's user name. */
export function impersonatesUser(db: Db, name: string, ownId: number | null): boolean {
  const holder = findUserByName(db, name);
  return holder !== undefined && holder.id !== ownId;
}

/** Cleans a display name a member sets, refusing one that reads as someone else's user name. */
export function acceptDisplayName(db: Db, userId: number, text: string | null | undefined): string | null {
  const name = cleanDisplayName(text);
  if (name !== null && impersonatesUser(db, name, userId)) throw conflict("A display name cannot be another member's user name");
  return name;
}
