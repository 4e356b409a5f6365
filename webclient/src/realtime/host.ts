// What the realtime layer needs from the session layer (tokens, the signed-in user, the
// realm list). The application hands it over once with `configureRealtime`; tests pass a fake.

export type RealmStatus = 'idle' | 'connected' | 'reconnecting' | 'disconnected';

export interface RealtimeUser {
  /** The account id (the central id for central accounts). */
  id: string;
  username: string;
  centralAccount: boolean;
}

/** The answer of a fresh central token exchange with a realm. */
/** `untrusted`: someone else answers at the realm's address; no token was sent and none will be until the user decides. */
export type TokenExchangeResult = { ok: true; token: string } | { ok: false; reason: 'removed' | 'banned' | 'failed' | 'untrusted' };

export interface MentionSettings {
  /** The realm's renamed everyone mention, as configured (may lack the "@"). */
  alias: string | null;
  /** The user's mention scope for this realm; the alias counts only for "everyone". */
  scope: string;
}

export interface RealtimeHost {
  currentUser(): RealtimeUser | null;
  /** This user's id on a realm (differs from the account id for central users), when known. */
  realmUserId(serverUrl: string): string | null;
  realmToken(serverUrl: string): string | null;
  centralToken(): string | null;
  activeRealmUrl(): string | null;
  /** Realms a central user has joined; a local user has one. */
  joinedRealmUrls(): string[];
  setRealmStatus(serverUrl: string, status: RealmStatus): void;
  /** Exchanges the central token with the realm for a new realm token (POST /api/auth/central). */
  exchangeCentralToken(serverUrl: string): Promise<TokenExchangeResult>;
  /** Stores a realm token obtained by an exchange. */
  storeRealmToken(serverUrl: string, token: string): void;
  removeRealm(serverUrl: string): void;
  signOut(): void;
  /** The central session check (a refused central socket handshake). */
  runSessionCheck(): void;
  mentionSettings(serverUrl: string): MentionSettings;
  /** Work after each (re)connect of a realm: members, the realm's own user record, bot commands. */
  onRealmConnected(serverUrl: string): void;
  /** permissions:changed: refetch auth info, members and channels. */
  onPermissionsChanged(serverUrl: string): void;
  /** server:info: merge into the realm's info and persist. */
  onServerInfo(serverUrl: string, info: Record<string, unknown>): void;
  /** PATCH the channel's prefs with the new read time (Unix seconds). */
  markChannelRead(serverUrl: string, channelId: string, lastReadAt: number): void;
  /** A message of a realm that is not the one shown: kept in that realm's snapshot and counted. */
  onBackgroundMessage(serverUrl: string, message: Record<string, unknown>, counts: { unread: boolean; mentioned: boolean }): void;
  /**
   * Realm events whose stores belong to other screens (bot commands and replies, personal
   * roles, the import banner), handed on as received.
   */
  onRealmEvent(serverUrl: string, event: string, payload: unknown): void;
  /** Shows an alert text (kicked from a realm, voice force-disconnect). */
  alert(message: string): void;
  /** Joins a voice channel or theater again (the media set-up lives with the voice screens). */
  rejoin(kind: 'voice' | 'theater', serverUrl: string, channelId: string): void;
}

let host: RealtimeHost | null = null;

export function configureRealtime(next: RealtimeHost | null): void {
  host = next;
}

export function realtimeHost(): RealtimeHost | null {
  return host;
}
