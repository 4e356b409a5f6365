// The picker's list of sources and which one it shows: standard emoji, the user's personal
// expressions, and every joined realm.

export type PickerTab = 'emojis' | 'stickers';

export const DEFAULT_SOURCE = 'default';
export const PERSONAL_SOURCE = 'personal';

export interface PickerSource {
  /** The realm's address; DEFAULT_SOURCE and PERSONAL_SOURCE for the other two. */
  url: string;
  name: string;
  icon: string | null;
  isCurrent: boolean;
  isDefault: boolean;
  isPersonal: boolean;
}

/** A joined realm as the session knows it. */
export interface JoinedRealm {
  url: string;
  name?: string | null;
  icon?: string | null;
  info?: Record<string, unknown> | null;
}

export interface SourceInput {
  accountType: 'central' | 'local';
  avatar: string | null;
  /** The server list of a central account, or the one realm of a local account. */
  realms: readonly JoinedRealm[];
  /** The realm being shown; null outside a realm (direct and group messages). */
  currentUrl: string | null;
  texts: { defaultEmojis: string; personalEmojis: string };
}

const nonBlank = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value.trim() : null);

function realmIcon(realm: JoinedRealm): string | null {
  const icon = nonBlank(realm.icon) ?? nonBlank(realm.info?.serverIcon);
  if (!icon) return null;
  return icon.startsWith('http') ? icon : `${realm.url}${icon.startsWith('/') ? '' : '/'}${icon}`;
}

export function buildSources({ accountType, avatar, realms, currentUrl, texts }: SourceInput): PickerSource[] {
  const sources: PickerSource[] = [
    { url: DEFAULT_SOURCE, name: texts.defaultEmojis, icon: null, isCurrent: false, isDefault: true, isPersonal: false },
  ];
  if (accountType === 'central') {
    sources.push({ url: PERSONAL_SOURCE, name: texts.personalEmojis, icon: avatar, isCurrent: false, isDefault: false, isPersonal: true });
  }
  // A local account belongs to one realm, whatever else a stale list holds.
  const listed = accountType === 'local' ? realms.filter((realm) => realm.url === currentUrl).slice(0, 1) : realms;
  for (const realm of listed) {
    sources.push({
      url: realm.url,
      name: nonBlank(realm.name) ?? nonBlank(realm.info?.name) ?? realm.url,
      icon: realmIcon(realm),
      isCurrent: realm.url === currentUrl,
      isDefault: false,
      isPersonal: false,
    });
  }
  return sources;
}

/** The sources a tab offers: there are no standard stickers. */
export const sourcesForTab = (sources: readonly PickerSource[], tab: PickerTab): PickerSource[] =>
  tab === 'stickers' ? sources.filter((source) => !source.isDefault) : [...sources];

/** The last selected source while it is listed, else the current realm, else personal, else the first. */
export function selectSource(sources: readonly PickerSource[], lastSelected: string | null): PickerSource | null {
  return (
    sources.find((source) => source.url === lastSelected) ??
    sources.find((source) => source.isCurrent) ??
    sources.find((source) => source.isPersonal) ??
    sources[0] ??
    null
  );
}

export interface ExternalRights {
  emotes: boolean;
  stickers: boolean;
}

/** Personal expressions and other realms' expressions need the external right of the tab. */
export function isExternal(source: PickerSource): boolean {
  return source.isPersonal || (!source.isDefault && !source.isCurrent);
}

export function sourceAllowed(source: PickerSource, tab: PickerTab, rights: ExternalRights): boolean {
  if (!isExternal(source)) return true;
  return tab === 'emojis' ? rights.emotes : rights.stickers;
}
