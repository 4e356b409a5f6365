import { effectiveAudio, type PlaybackInputs } from './effectiveAudio';
import { createPlaybackUnit, type PlaybackUnit, type PlaybackUnitOptions } from './playbackUnit';

/** Names the client gives shared-screen audio; those tracks belong to the stream viewer. */
const SCREEN_SHARE_AUDIO_NAME = 'wrenhold:screen-share-audio:';
const SCREEN_SHARE_AUDIO_SOURCE = 'screen_share_audio';
/** A native screen-share publisher joins the room as a participant of its own; all it sends is the share. */
const NATIVE_PUBLISHER_IDENTITY = /^wrenhold-ingress:[^:]+:screen:/;
const NATIVE_PUBLISHER_ROLE = 'screen-share-ingress';

export interface TrackInfo {
  name?: string | null;
  source?: string | null;
  /** The sending participant's parsed metadata. */
  participantMetadata?: Record<string, unknown> | null;
}

/** Screen-share audio is played by whoever shows the share, never through a playback unit. */
export function isScreenShareAudio(participantId: string, track: TrackInfo | undefined): boolean {
  if (NATIVE_PUBLISHER_IDENTITY.test(participantId)) return true;
  if (!track) return false;
  if (track.participantMetadata?.mediaRole === NATIVE_PUBLISHER_ROLE) return true;
  return track.source === SCREEN_SHARE_AUDIO_SOURCE || (typeof track.name === 'string' && track.name.startsWith(SCREEN_SHARE_AUDIO_NAME));
}

export interface PlaybackRegistry {
  /** Plays a participant's microphone; false (nothing played) for screen-share audio. */
  add(participantId: string, stream: MediaStream, track?: TrackInfo): boolean;
  remove(participantId: string): void;
  /** Re-reads the inputs and applies them to every unit (volumes, deafen, users or device changed). */
  applyAll(): Promise<void>;
  /** Leaving the room: every unit goes. */
  clear(): void;
  unit(participantId: string): PlaybackUnit | undefined;
}

export interface PlaybackRegistryOptions {
  /** The listener's current state; read at every add and applyAll. */
  getInputs: () => PlaybackInputs;
  unitOptions?: PlaybackUnitOptions;
}

export function createPlaybackRegistry({ getInputs, unitOptions }: PlaybackRegistryOptions): PlaybackRegistry {
  const units = new Map<string, PlaybackUnit>();
  const valuesFor = (participantId: string) => effectiveAudio({ participantId, ...getInputs() });

  return {
    add: (participantId, stream, track) => {
      const id = String(participantId);
      if (isScreenShareAudio(id, track)) return false;
      const existing = units.get(id);
      if (existing) void existing.update({ stream, ...valuesFor(id) });
      else units.set(id, createPlaybackUnit(id, { stream, ...valuesFor(id) }, unitOptions));
      return true;
    },
    remove: (participantId) => {
      const id = String(participantId);
      units.get(id)?.destroy();
      units.delete(id);
    },
    applyAll: async () => {
      const inputs = getInputs();
      await Promise.all([...units.values()].map((unit) => unit.update(effectiveAudio({ participantId: unit.participantId, ...inputs }))));
    },
    clear: () => {
      units.forEach((unit) => unit.destroy());
      units.clear();
    },
    unit: (participantId) => units.get(String(participantId)),
  };
}
