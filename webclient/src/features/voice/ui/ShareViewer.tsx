import { useEffect, useRef } from 'react';
import type { RemoteTrackEntry } from '../../../stores/mediaSessionStore';
import { applyReceiveQuality, setWatchingScreenShare } from '../session/screenShareViewing';
import styles from './Voice.module.css';

/** A share being watched: attached while shown, the sharer told, the size asked for following the element. */
export function ShareViewer({ track, name }: { track: RemoteTrackEntry; name: string }) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    element.srcObject = new MediaStream([track.mediaStreamTrack]);
    void element.play().catch(() => undefined);
    void setWatchingScreenShare(track.participantId, true);
    applyReceiveQuality(track, element);
    const resized = new ResizeObserver(() => applyReceiveQuality(track, element));
    resized.observe(element);
    return () => {
      resized.disconnect();
      element.srcObject = null;
      void setWatchingScreenShare(track.participantId, false);
    };
  }, [track]);
  return (
    <figure className={styles.shareTile}>
      <video ref={ref} className={styles.video} autoPlay playsInline muted />
      <figcaption className={styles.tileName}>{name}</figcaption>
    </figure>
  );
}
