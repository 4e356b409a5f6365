import { useEffect, useRef } from 'react';
import styles from './Voice.module.css';

/** One camera picture; the track is attached through srcObject (no markup attributes). */
export function VideoTile({ track, stream, name, mirrored }: { track?: MediaStreamTrack; stream?: MediaStream | null; name: string; mirrored?: boolean }) {
  const ref = useRef<HTMLVideoElement>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    element.srcObject = stream ?? (track ? new MediaStream([track]) : null);
    void element.play().catch(() => undefined);
    return () => {
      element.srcObject = null;
    };
  }, [track, stream]);
  return (
    <figure className={styles.tile}>
      <video ref={ref} className={mirrored ? styles.mirrored : styles.video} autoPlay playsInline muted />
      <figcaption className={styles.tileName}>{name}</figcaption>
    </figure>
  );
}
