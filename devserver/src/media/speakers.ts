import { SpeakerInfo } from '@livekit/protocol';

/** RFC 6464 levels are -dBov: 0 is loudest, 127 silence. Louder than this counts as speaking. */
export const SPEAKING_LEVEL = 50;
/** A level older than this is stale: the speaker stopped sending or fell silent. */
const LEVEL_FRESH_MS = 1000;

export interface SpeakerSample {
  sid: string;
  /** Loudest fresh level among the participant's unmuted audio tracks. */
  level: number;
  at: number;
}

/** Keeps the room's active speakers and reports only what changed. */
export class SpeakerTracker {
  private active = new Map<string, number>();

  /** The speakers whose state changed since the last call, loudest first. */
  update(samples: SpeakerSample[], now: number): SpeakerInfo[] {
    const next = new Map<string, number>();
    for (const sample of samples) {
      if (now - sample.at <= LEVEL_FRESH_MS && sample.level <= SPEAKING_LEVEL) next.set(sample.sid, sample.level);
    }
    const changes: SpeakerInfo[] = [];
    for (const [sid, level] of next) {
      if (!this.active.has(sid)) changes.push(new SpeakerInfo({ sid, level: amplitude(level), active: true }));
    }
    for (const sid of this.active.keys()) {
      if (!next.has(sid)) changes.push(new SpeakerInfo({ sid, level: 0, active: false }));
    }
    this.active = next;
    return changes.sort((a, b) => b.level - a.level);
  }

  forget(sid: string): void {
    this.active.delete(sid);
  }
}

/** -dBov to a 0..1 amplitude, the scale clients show. */
export const amplitude = (level: number): number => Math.round(10 ** (-level / 20) * 1000) / 1000;
