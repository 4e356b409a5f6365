const MINUTE_MS = 60_000;
const HOUR_MS = 60 * MINUTE_MS;
const DAY_MS = 24 * HOUR_MS;

/** Where the message goes: realm channels may be scheduled further ahead than direct messages. */
export type ScheduleScope = 'channel' | 'direct';

export const SCHEDULE_MIN_AHEAD_MS = MINUTE_MS;
export const scheduleMaxAheadMs = (scope: ScheduleScope) => (scope === 'direct' ? DAY_MS : 30 * DAY_MS);

export type ScheduleProblem = 'tooSoon' | 'tooLate' | 'invalid';

/** One hour ahead, or the furthest allowed time when that is sooner. */
export const defaultScheduleTime = (nowMs: number, scope: ScheduleScope) => nowMs + Math.min(HOUR_MS, scheduleMaxAheadMs(scope));

export function scheduleProblem(atMs: number, nowMs: number, scope: ScheduleScope): ScheduleProblem | null {
  if (!Number.isFinite(atMs)) return 'invalid';
  if (atMs < nowMs + SCHEDULE_MIN_AHEAD_MS) return 'tooSoon';
  if (atMs > nowMs + scheduleMaxAheadMs(scope)) return 'tooLate';
  return null;
}

const pad = (value: number) => String(value).padStart(2, '0');

/** The value of a local date-and-time field ("YYYY-MM-DDTHH:MM") for an instant. */
export function toLocalInput(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}T${pad(d.getHours())}:${pad(d.getMinutes())}`;
}

/** Reads a local date-and-time field; NaN when it holds no complete time. */
export function fromLocalInput(value: string): number {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/.exec(value);
  if (!match) return Number.NaN;
  const [, y, mo, d, h, mi, s] = match.map(Number);
  return new Date(y, mo - 1, d, h, mi, Number.isNaN(s) ? 0 : s).getTime();
}

/** The realm wants Unix seconds. */
export const toUnixSeconds = (ms: number) => Math.floor(ms / 1000);
