// Time labels of messages: "Today at", "Yesterday at" or the date, then the time; and
// relative labels ("5 minutes ago") for recent moments.
import type { TimeFormat } from '../../settings/defaults';

export interface TimeLabelOptions {
  timeFormat: TimeFormat;
  /** Tests fix the zone; the page's own zone otherwise. */
  timeZone?: string;
}

export interface DayWords {
  today: (time: string) => string;
  yesterday: (time: string) => string;
}

const ENGLISH_DAYS: DayWords = { today: (time) => `Today at ${time}`, yesterday: (time) => `Yesterday at ${time}` };

const DAY_MS = 86_400_000;

function dayKey(ms: number, timeZone: string | undefined): string {
  return new Intl.DateTimeFormat('en-US', { timeZone, year: 'numeric', month: '2-digit', day: '2-digit' }).format(ms);
}

export function clockTime(ms: number, { timeFormat, timeZone }: TimeLabelOptions): string {
  return new Intl.DateTimeFormat('en-US', { timeZone, hour: 'numeric', minute: '2-digit', hourCycle: timeFormat === '24' ? 'h23' : 'h12' }).format(ms);
}

export function messageTimeLabel(atMs: number, nowMs: number, options: TimeLabelOptions, words: DayWords = ENGLISH_DAYS): string {
  const time = clockTime(atMs, options);
  const day = dayKey(atMs, options.timeZone);
  if (day === dayKey(nowMs, options.timeZone)) return words.today(time);
  // Yesterday is the calendar day before today in that zone, whatever the clock change did.
  for (const back of [DAY_MS, DAY_MS - 3_600_000, DAY_MS + 3_600_000]) {
    if (day === dayKey(nowMs - back, options.timeZone)) return words.yesterday(time);
  }
  return `${day} ${time}`;
}

const UNITS: readonly [limitSeconds: number, unit: Intl.RelativeTimeFormatUnit, seconds: number][] = [
  [60, 'second', 1],
  [3_600, 'minute', 60],
  [86_400, 'hour', 3_600],
  [7 * 86_400, 'day', 86_400],
];

export function relativeTimeLabel(atMs: number, nowMs: number, options: TimeLabelOptions, language = 'en'): string {
  const elapsed = Math.max(0, Math.round((nowMs - atMs) / 1000));
  for (const [limit, unit, size] of UNITS) {
    if (elapsed < limit) return new Intl.RelativeTimeFormat(language, { numeric: 'auto' }).format(-Math.floor(elapsed / size), unit);
  }
  return new Intl.DateTimeFormat('en-US', {
    timeZone: options.timeZone,
    month: 'short',
    day: 'numeric',
    year: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
    hourCycle: options.timeFormat === '24' ? 'h23' : 'h12',
  }).format(atMs);
}
