/** What the person chose to narrow the log to; empty texts mean "no filter". */
export interface AuditFilters {
  actionTypes: readonly string[];
  actorId: string;
  /** Local calendar days as date fields give them: "YYYY-MM-DD". */
  fromDate: string;
  toDate: string;
}

export const NO_FILTERS: AuditFilters = { actionTypes: [], actorId: '', fromDate: '', toDate: '' };

export const AUDIT_PAGE_SIZE = 50;

export const hasAnyFilter = (filters: AuditFilters): boolean =>
  filters.actionTypes.length > 0 || filters.actorId.trim() !== '' || filters.fromDate !== '' || filters.toDate !== '';

function localDate(day: string, hours: number, minutes: number, seconds: number): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  if (!match) return null;
  const date = new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), hours, minutes, seconds);
  return Number.isNaN(date.getTime()) ? null : date;
}

const unixSeconds = (date: Date) => Math.floor(date.getTime() / 1000);

/**
 * The day's bounds are taken from the local clock at each end rather than "start plus a day",
 * so a day that is 23 or 25 hours long (a daylight-saving change) is still covered whole.
 */
export const startOfLocalDay = (day: string): number | null => {
  const date = localDate(day, 0, 0, 0);
  return date ? unixSeconds(date) : null;
};

export const endOfLocalDay = (day: string): number | null => {
  const date = localDate(day, 23, 59, 59);
  return date ? unixSeconds(date) : null;
};

/** The request's query: only the filters that are set, and the cursor only for "Load more". */
export function buildAuditQuery(filters: AuditFilters, cursor: string | number | null = null): Record<string, string | number> {
  const query: Record<string, string | number> = { limit: AUDIT_PAGE_SIZE };
  if (filters.actionTypes.length > 0) query.action_types = filters.actionTypes.join(',');
  const actor = filters.actorId.trim();
  if (actor !== '') query.actor_id = actor;
  const after = startOfLocalDay(filters.fromDate);
  if (after !== null) query.after = after;
  const before = endOfLocalDay(filters.toDate);
  if (before !== null) query.before = before;
  if (cursor !== null && cursor !== '') query.cursor = cursor;
  return query;
}
