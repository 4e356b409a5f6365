import { playbackPercent } from './layeredVolume';

/** What the playback reads of a voice user; the realm sends integer ids, media identities are strings. */
export interface VoiceUserFlags {
  id: string | number;
  muted?: unknown;
  deafened?: unknown;
  serverMuted?: unknown;
  serverDeafened?: unknown;
}

export interface PlaybackInputs {
  blocked: (userId: string) => boolean;
  /** Listener's volume per user id; a missing entry plays at the default. */
  volumes: Readonly<Record<string, number>>;
  /** The session's users, as a list or keyed by id. */
  users: readonly VoiceUserFlags[] | Readonly<Record<string, VoiceUserFlags>>;
  selfDeafened: boolean;
  outputDeviceId: string | null;
}

export interface EffectiveAudio {
  volumePct: number;
  muted: boolean;
  outputDeviceId: string | null;
}

function findUser(users: PlaybackInputs['users'], participantId: string): VoiceUserFlags | undefined {
  const list = Array.isArray(users) ? users : Object.values(users);
  return list.find((user) => user && String(user.id) === participantId);
}

/** A member is heard only while none of their own or the moderators' switches is on. */
const silencedBySession = (user: VoiceUserFlags | undefined): boolean =>
  user !== undefined && [user.muted, user.deafened, user.serverMuted, user.serverDeafened].some((flag) => flag === true);

/** The volume, mute and device one participant's playback gets from the listener's state. */
export function effectiveAudio({ participantId, ...inputs }: PlaybackInputs & { participantId: string }): EffectiveAudio {
  const id = String(participantId);
  const blocked = inputs.blocked(id);
  return {
    volumePct: blocked ? 0 : playbackPercent(inputs.volumes[id]),
    muted: blocked || inputs.selfDeafened || silencedBySession(findUser(inputs.users, id)),
    outputDeviceId: inputs.outputDeviceId,
  };
}
