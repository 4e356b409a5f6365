// The picks the user made last, kept in this browser only.
import { readJson, writeItem } from '../../storage/webStorage';
import type { PickerTab } from './model/sources';

export const RECENT_KEY = 'wrenhold.emote-picker.recent.v1';
export const RECENT_LIMIT = 16;

export type RecentPick = { kind: 'emoji'; emoji: string; label: string } | { kind: 'expression'; sourceUrl: string; tab: PickerTab; name: string; url: string };

const sameItem = (a: RecentPick, b: RecentPick) =>
  a.kind === 'emoji' ? b.kind === 'emoji' && a.emoji === b.emoji : b.kind === 'expression' && a.sourceUrl === b.sourceUrl && a.tab === b.tab && a.name === b.name;

function valid(value: unknown): value is RecentPick {
  if (!value || typeof value !== 'object') return false;
  const pick = value as Record<string, unknown>;
  if (pick.kind === 'emoji') return typeof pick.emoji === 'string' && typeof pick.label === 'string';
  return pick.kind === 'expression' && typeof pick.sourceUrl === 'string' && (pick.tab === 'emojis' || pick.tab === 'stickers') && typeof pick.name === 'string' && typeof pick.url === 'string';
}

export function readRecent(): RecentPick[] {
  const stored = readJson<unknown>('local', RECENT_KEY);
  return Array.isArray(stored) ? stored.filter(valid).slice(0, RECENT_LIMIT) : [];
}

/** The newest pick goes first; an older copy of it leaves its place. */
export function rememberPick(pick: RecentPick): RecentPick[] {
  const next = [pick, ...readRecent().filter((other) => !sameItem(other, pick))].slice(0, RECENT_LIMIT);
  writeItem('local', RECENT_KEY, JSON.stringify(next));
  return next;
}
