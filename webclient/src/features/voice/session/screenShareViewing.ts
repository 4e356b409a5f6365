// Watching a share another member publishes: what size and rate to ask the media server for,
// and telling the sharer who watches.
import { useMediaSessionStore, type RemoteTrackEntry } from '../../../stores/mediaSessionStore';
import { getSettings } from '../../../stores/settingsStore';
import { Track, VideoQuality } from '../../../media/livekitClient';
import { currentMediaRoom } from './mediaRoom';
import { voiceDebug } from './voiceDebugLog';
import { encodeWatchMessage, WATCH_TOPIC } from './watchMessages';

export type ViewerQuality = 'auto' | 'high' | 'medium' | 'low';

export interface ShareSource {
  height: number;
  fps: number | null;
}

export interface ReceiveTarget {
  width: number;
  height: number;
  fps: number;
  high: boolean;
}

const widthFor = (height: number) => Math.round((height * 16) / 9);

/** The size and rate asked for under each viewer quality choice. */
export function receiveTarget(quality: ViewerQuality, source: ShareSource, element: { width: number; height: number; pixelRatio: number } | null): ReceiveTarget {
  const fps = source.fps ?? 30;
  if (quality === 'high') return { width: widthFor(source.height), height: source.height, fps, high: true };
  if (quality === 'medium') {
    const height = Math.min(720, Math.max(360, source.height / 2));
    return { width: widthFor(height), height, fps: Math.min(fps, 48), high: false };
  }
  if (quality === 'low') {
    const height = Math.min(360, Math.max(180, source.height / 4));
    return { width: widthFor(height), height, fps: Math.min(fps, 24), high: false };
  }
  const ratio = element?.pixelRatio ?? 1;
  return {
    width: Math.max(320, Math.round((element?.width ?? 0) * ratio)),
    height: Math.max(180, Math.round((element?.height ?? 0) * ratio)),
    fps,
    high: false,
  };
}

/** The size a share aims for: from its track name ("...:1080p60"), else the publisher's metadata. */
export function shareSource(track: Pick<RemoteTrackEntry, 'name' | 'participantId'>, metadata: Record<string, unknown> | null): ShareSource {
  const match = /:(\d{3,4})p(\d{1,3})$/.exec(track.name);
  if (match) return { height: Number(match[1]), fps: Number(match[2]) };
  const target = metadata?.screenShareVideoTarget as { height?: unknown; fps?: unknown } | undefined;
  const height = typeof target?.height === 'number' && target.height > 0 ? target.height : 1080;
  const fps = typeof target?.fps === 'number' && target.fps > 0 ? target.fps : null;
  return { height, fps };
}

export function applyReceiveQuality(track: RemoteTrackEntry, element: HTMLVideoElement | null): void {
  const room = currentMediaRoom();
  const participant = room?.remoteParticipants.get(track.participantId);
  const publication = participant?.getTrackPublication(Track.Source.ScreenShare) ?? [...(participant?.trackPublications.values() ?? [])].find((p) => p.trackSid === track.trackSid);
  if (!publication || !('setVideoDimensions' in publication)) return;
  const metadata = useMediaSessionStore.getState().participants[track.participantId]?.metadata ?? null;
  const target = receiveTarget(
    getSettings().screenShareViewerQuality as ViewerQuality,
    shareSource(track, metadata),
    element ? { width: element.clientWidth, height: element.clientHeight, pixelRatio: window.devicePixelRatio || 1 } : null,
  );
  if (target.high) publication.setVideoQuality(VideoQuality.HIGH);
  else publication.setVideoDimensions({ width: target.width, height: target.height });
  publication.setVideoFPS(target.fps);
}

/** Tells the sharer this member started or stopped watching. */
export async function setWatchingScreenShare(targetUserId: string, watching: boolean): Promise<void> {
  const room = currentMediaRoom();
  if (!room) return;
  try {
    await room.localParticipant.publishData(encodeWatchMessage({ type: 'screen-share-watch', targetUserId, watching }), { reliable: true, topic: WATCH_TOPIC });
  } catch (error) {
    voiceDebug('watch message failed', { error: String(error), targetUserId });
  }
}
