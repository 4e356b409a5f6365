/** What the media server needs to start; the local server's main process hands it over. */
export interface MediaServerOptions {
  host: string;
  port: number;
  /** HS256 secret shared with the realm, which issues the tokens. */
  secret: string;
  limits: MediaLimits;
  /** How long a participant whose signalling socket went away may come back before it is removed. */
  departureTimeoutMs: number;
  quiet: boolean;
}

export interface MediaLimits {
  participantsPerRoom: number;
  tracksPerParticipant: number;
  rooms: number;
  participants: number;
}

export const DEFAULT_MEDIA_LIMITS: MediaLimits = { participantsPerRoom: 50, tracksPerParticipant: 6, rooms: 100, participants: 200 };

/** The version the join answer reports; clients only require it to be present. */
export const MEDIA_SERVER_VERSION = '1.9.0';
/** Feature level announced to clients; at this level they keep two peer connections. */
export const MEDIA_PROTOCOL_VERSION = 15;
export const PING_INTERVAL_SECONDS = 5;
export const PING_TIMEOUT_SECONDS = 15;
