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

/** Limits from the environment (for tests and small machines), else the defaults. */
export function mediaLimitsFromEnv(env: NodeJS.ProcessEnv): MediaLimits {
  const read = (name: string, fallback: number) => {
    const value = Number(env[name]);
    return Number.isInteger(value) && value > 0 ? value : fallback;
  };
  return {
    participantsPerRoom: read('WRENHOLD_MEDIA_PARTICIPANTS_PER_ROOM', DEFAULT_MEDIA_LIMITS.participantsPerRoom),
    tracksPerParticipant: read('WRENHOLD_MEDIA_TRACKS_PER_PARTICIPANT', DEFAULT_MEDIA_LIMITS.tracksPerParticipant),
    rooms: read('WRENHOLD_MEDIA_ROOMS', DEFAULT_MEDIA_LIMITS.rooms),
    participants: read('WRENHOLD_MEDIA_PARTICIPANTS', DEFAULT_MEDIA_LIMITS.participants),
  };
}

/** How long a participant whose socket dropped is kept for a resume. */
export const departureTimeoutFromEnv = (env: NodeJS.ProcessEnv): number => Number(env.WRENHOLD_MEDIA_DEPARTURE_MS) || 20_000;

/** The version the join answer reports; clients only require it to be present. */
export const MEDIA_SERVER_VERSION = '1.9.0';
/** Feature level announced to clients; at this level they keep two peer connections. */
export const MEDIA_PROTOCOL_VERSION = 15;
export const PING_INTERVAL_SECONDS = 5;
export const PING_TIMEOUT_SECONDS = 15;
