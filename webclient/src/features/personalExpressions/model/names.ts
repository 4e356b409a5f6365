import { MAX_NAME_LENGTH, normaliseCodeName } from '../../markup';

export type PersonalType = 'emotes' | 'stickers';

/** A name as emote codes carry it: lower case, a-z, 0-9, "_" and "-", at most 64 characters. */
export const expressionName = (value: string): string => normaliseCodeName(value).slice(0, MAX_NAME_LENGTH);

/** The file name without its extension, normalised; type + "-" + the time when nothing remains. */
export function uploadName(fileName: string, type: PersonalType, nowMs: number): string {
  const stem = fileName.replace(/\.[^.]*$/, '');
  return expressionName(stem) || `${type}-${nowMs}`;
}

/** The name a rename sends, or null when nothing is left of it. */
export function renameTo(typed: string): string | null {
  return expressionName(typed) || null;
}
