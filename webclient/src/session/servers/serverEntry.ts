import { DEFAULT_SERVER_PREFS, unverifiedTrust, type RealmServerEntry, type RealmTrust } from '../../stores/serverStore';

const ICON_ADDRESS_MAX = 2_048;

export function iconUrl(url: string, icon: unknown): string | null {
  // An inline image as the icon would swell every upload of the list: only addresses are kept.
  if (typeof icon !== 'string' || icon === '' || icon.length > ICON_ADDRESS_MAX) return null;
  return icon.startsWith('http') ? icon : `${url}${icon.startsWith('/') ? '' : '/'}${icon}`;
}

// The list travels to the central service in one encrypted upload: a realm's info keeps only what
// the list and the screens read from it, each text capped, whatever the realm's /api/server holds.
const LISTED_INFO_FIELDS = ['name', 'description', 'serverIcon', 'serverBanner', 'mentionAlias', 'welcomeBoardEnabled', 'registrationOpen', 'mode'] as const;
const LISTED_TEXT_MAX = 1_024;

export function listedInfo(info: Record<string, unknown> | null | undefined): Record<string, unknown> | null {
  if (!info || typeof info !== 'object') return null;
  const kept: Record<string, unknown> = {};
  for (const field of LISTED_INFO_FIELDS) {
    const value = info[field];
    if (typeof value === 'string') kept[field] = value.slice(0, LISTED_TEXT_MAX);
    else if (typeof value === 'boolean' || (typeof value === 'number' && Number.isFinite(value)) || value === null) kept[field] = value;
  }
  return kept;
}

export function newServerEntry(url: string, info: Record<string, unknown>, token: string | null): RealmServerEntry {
  return {
    url,
    name: typeof info.name === 'string' ? info.name.slice(0, LISTED_TEXT_MAX) : url,
    icon: iconUrl(url, info.serverIcon),
    token,
    info: listedInfo(info),
    prefs: { ...DEFAULT_SERVER_PREFS },
    realmTrust: unverifiedTrust(),
  };
}

const identityOf = (value: unknown) =>
  value && typeof value === 'object' && typeof (value as Record<string, unknown>).realmInstanceId === 'string'
    ? {
        realmInstanceId: String((value as Record<string, unknown>).realmInstanceId),
        realmKeyFingerprint: String((value as Record<string, unknown>).realmKeyFingerprint ?? ''),
      }
    : null;

function trustFrom(raw: unknown): RealmTrust {
  if (!raw || typeof raw !== 'object') return unverifiedTrust();
  const record = raw as Record<string, unknown>;
  const state = ['unverified', 'trusted', 'changed', 'error'].includes(record.state as string) ? (record.state as RealmTrust['state']) : 'unverified';
  return {
    state,
    approvedIdentity: identityOf(record.approvedIdentity),
    seenIdentity: identityOf(record.seenIdentity),
    approvedAt: typeof record.approvedAt === 'number' ? record.approvedAt : null,
    lastSeenAt: typeof record.lastSeenAt === 'number' ? record.lastSeenAt : null,
    lastError: typeof record.lastError === 'string' ? record.lastError : null,
  };
}

/** A stored entry as this build understands it; null when it has no usable address. */
export function entryFromStored(raw: unknown): RealmServerEntry | null {
  if (!raw || typeof raw !== 'object') return null;
  const record = raw as Record<string, unknown>;
  if (typeof record.url !== 'string' || !/^https?:\/\//.test(record.url)) return null;
  const prefs = record.prefs && typeof record.prefs === 'object' ? (record.prefs as Record<string, unknown>) : {};
  return {
    url: record.url,
    name: typeof record.name === 'string' ? record.name.slice(0, LISTED_TEXT_MAX) : record.url,
    icon: typeof record.icon === 'string' && record.icon.length <= ICON_ADDRESS_MAX ? record.icon : null,
    token: typeof record.token === 'string' ? record.token : null,
    info: listedInfo(record.info as Record<string, unknown> | null),
    prefs: {
      muted: prefs.muted === true,
      badgeMode: typeof prefs.badgeMode === 'string' ? prefs.badgeMode : DEFAULT_SERVER_PREFS.badgeMode,
      mentionScope: typeof prefs.mentionScope === 'string' ? prefs.mentionScope : DEFAULT_SERVER_PREFS.mentionScope,
    },
    realmTrust: trustFrom(record.realmTrust),
  };
}

/** Both list shapes: a bare array of servers, or { servers, layout, folders }. */
export function parseServerList(value: unknown): { servers: RealmServerEntry[]; layout: unknown; folders: unknown } {
  const raw = Array.isArray(value) ? { servers: value } : value && typeof value === 'object' ? (value as Record<string, unknown>) : {};
  const seen = new Set<string>();
  const servers = (Array.isArray(raw.servers) ? raw.servers : [])
    .map(entryFromStored)
    .filter((entry): entry is RealmServerEntry => entry !== null && !seen.has(entry.url) && Boolean(seen.add(entry.url)));
  return { servers, layout: raw.layout, folders: raw.folders };
}
