/** One entry of the realm's audit log, as the page carries it. */
export interface AuditEntry {
  id: number | string;
  action_type: string;
  moderator_id: number | string | null;
  target_type: string | null;
  target_id: number | string | null;
  details: Record<string, unknown> | null;
  created_at: number;
}

export interface AuditUser {
  display_name?: string | null;
  username?: string | null;
  avatar?: string | null;
}

/** A member of the realm as the member list gives them (for names the page did not carry). */
export interface AuditMember {
  id: number | string;
  username: string;
}

const capitalized = (word: string) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase();

/** MEMBER_KICK reads "Member Kick": the words between underscores, each capitalised. */
export const actionTitle = (actionType: string): string => actionType.split('_').filter(Boolean).map(capitalized).join(' ');

/**
 * A detail's name, by the same rule; names written in camel case ("mediaMaxMb") are split at
 * their humps first, so they read as words too.
 */
export const detailTitle = (key: string): string => actionTitle(key.replace(/([a-z0-9])([A-Z])/g, '$1_$2'));

export const MISSING_VALUE = '—';

export function detailValue(value: unknown): string {
  if (value === undefined || value === null) return MISSING_VALUE;
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

const change = (before: unknown, after: unknown) => `${detailValue(before)} → ${detailValue(after)}`;

/** The lines an entry's details print as, in the order the realm wrote them. */
export function detailLines(details: Record<string, unknown> | null | undefined, changeLabel: string): string[] {
  if (!details || typeof details !== 'object') return [];
  const lines: string[] = [];
  for (const [key, value] of Object.entries(details)) {
    if (key === 'changes' || key === 'before' || key === 'after') continue;
    lines.push(`${detailTitle(key)}: ${detailValue(value)}`);
  }
  if ('before' in details || 'after' in details) lines.push(`${changeLabel}: ${change(details.before, details.after)}`);
  const changes = details.changes;
  if (changes && typeof changes === 'object' && !Array.isArray(changes)) {
    for (const [key, value] of Object.entries(changes as Record<string, unknown>)) {
      const pair = value && typeof value === 'object' ? (value as { before?: unknown; after?: unknown }) : {};
      lines.push(`${detailTitle(key)}: ${change(pair.before, pair.after)}`);
    }
  }
  return lines;
}

/** A user's name from the page's users, else the member list, else the bare id. */
export function userName(id: number | string, users: Readonly<Record<string, AuditUser>>, members: readonly AuditMember[]): string {
  const known = users[String(id)];
  const fromPage = known?.display_name || known?.username;
  if (fromPage) return fromPage;
  return members.find((member) => String(member.id) === String(id))?.username ?? String(id);
}

/** Who acted: null is the realm itself. */
export function actorName(entry: AuditEntry, users: Readonly<Record<string, AuditUser>>, members: readonly AuditMember[], systemLabel: string): string {
  return entry.moderator_id === null || entry.moderator_id === undefined ? systemLabel : userName(entry.moderator_id, users, members);
}

/** Only users are named as targets; other targets are told by the details. */
export function targetLabel(entry: AuditEntry, users: Readonly<Record<string, AuditUser>>, members: readonly AuditMember[]): string | null {
  if (entry.target_type !== 'user' || entry.target_id === null || entry.target_id === undefined) return null;
  return `→ ${userName(entry.target_id, users, members)}`;
}

/**
 * The entry's time in the en-US form, on a 12-hour clock or, with the 24-hour setting, on one
 * that runs 00 to 23 (a plain "hour12: false" may print midnight as 24).
 */
export function auditTime(createdAt: number, timeFormat: string): string {
  return new Date(createdAt * 1000).toLocaleString('en-US', {
    year: 'numeric',
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
    ...(timeFormat === '24' ? { hourCycle: 'h23' as const } : { hour12: true }),
  });
}
