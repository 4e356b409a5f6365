// Small formatting rules of a message's parts: addresses of realm files, file names, kinds
// of attachment, times.
import type { MessageAttachment } from '../../stores/messageStore';

/** Realm files come as paths on the realm; anything that is not http(s) is not linked. */
export function resolveRealmUrl(serverUrl: string, url: string | null | undefined): string | null {
  if (!url) return null;
  try {
    const resolved = new URL(url, serverUrl);
    return resolved.protocol === 'http:' || resolved.protocol === 'https:' ? resolved.href : null;
  } catch {
    return null;
  }
}

export function fileNameOf(url: string): string {
  const path = url.split(/[?#]/)[0];
  const last = path.slice(path.lastIndexOf('/') + 1);
  try {
    return decodeURIComponent(last) || url;
  } catch {
    return last || url;
  }
}

export type AttachmentKind = 'image' | 'audio' | 'video' | 'file';

export function attachmentKind(attachment: MessageAttachment): AttachmentKind {
  const mime = (attachment.mime ?? '').toLowerCase();
  if (mime.startsWith('image/')) return 'image';
  if (mime.startsWith('audio/')) return 'audio';
  if (mime.startsWith('video/')) return 'video';
  return 'file';
}

export const formatTime = (seconds: number, language: string) =>
  new Intl.DateTimeFormat(language, { hour: '2-digit', minute: '2-digit' }).format(new Date(seconds * 1000));

export const formatFullTime = (seconds: number, language: string) =>
  new Intl.DateTimeFormat(language, { dateStyle: 'full', timeStyle: 'short' }).format(new Date(seconds * 1000));

export const formatDay = (seconds: number, language: string) =>
  new Intl.DateTimeFormat(language, { dateStyle: 'long' }).format(new Date(seconds * 1000));

const UNITS: Array<[unit: 'day' | 'hour' | 'minute', ms: number]> = [
  ['day', 86_400_000],
  ['hour', 3_600_000],
  ['minute', 60_000],
];

/** The time left until `atMs`, in its largest whole unit ("3 days", "5 hours", at least "1 minute"). */
export function formatTimeLeft(atMs: number, nowMs: number, language: string): string {
  const left = Math.max(0, atMs - nowMs);
  const [unit, size] = UNITS.find(([, ms]) => left >= ms) ?? UNITS[UNITS.length - 1];
  const amount = Math.max(1, Math.floor(left / size));
  return new Intl.NumberFormat(language, { style: 'unit', unit, unitDisplay: 'long' }).format(amount);
}
