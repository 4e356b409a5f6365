import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Channel } from '../../../stores/channelStore';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { Button } from '../../../ui';
import { joinVoiceChannel } from '../session/liveVoice';
import { ShareViewer } from './ShareViewer';
import { VideoTile } from './VideoTile';
import styles from './Voice.module.css';

/** The body of a voice channel: camera tiles while in it, a join button otherwise. */
export function VoiceChannelView({ channel }: { channel: Channel }) {
  const { t } = useTranslation();
  const inChannel = useVoiceStore((state) => state.activeChannelId === channel.id);
  const users = useVoiceStore((state) => state.users);
  const selfId = useVoiceStore((state) => state.selfVoiceUserId);
  const remoteTracks = useMediaSessionStore((state) => state.remoteTracks);
  const localCamera = useMediaSessionStore((state) => state.localCameraStream);
  const privacyLabel = useMediaSessionStore((state) => state.privacyLabel);
  const nameOf = (id: string | null) => {
    const user = id ? users[id] : undefined;
    return String(user?.display_name || user?.username || id || '');
  };
  const [watching, setWatching] = useState<string | null>(null);
  const cameras = Object.values(remoteTracks).filter((track) => track.kind === 'video' && !track.screenShare);
  const shares = Object.values(remoteTracks).filter((track) => track.kind === 'video' && track.screenShare);
  const watched = shares.find((track) => `${track.participantId}:${track.trackSid}` === watching) ?? null;
  if (!inChannel) {
    return (
      <div className={styles.view}>
        <p>{t('voice.channelIntro', { channel: channel.name })}</p>
        <Button variant="primary" onClick={() => void joinVoiceChannel(channel.id)}>{t('voice.join')}</Button>
      </div>
    );
  }
  return (
    <div className={styles.view}>
      <p className={styles.muted}>{t('voice.inChannel')}</p>
      {cameras.length === 0 && !localCamera ? (
        <p className={styles.muted}>{t('voice.noVideo')}</p>
      ) : (
        <div className={styles.tiles}>
          {localCamera && <VideoTile stream={localCamera} name={nameOf(selfId)} mirrored />}
          {cameras.map((track) => (
            <VideoTile key={`${track.participantId}:${track.trackSid}`} track={track.mediaStreamTrack} name={nameOf(track.participantId)} />
          ))}
        </div>
      )}
      {shares.length > 0 && (
        <ul className={styles.shares}>
          {shares.map((track) => {
            const key = `${track.participantId}:${track.trackSid}`;
            const isWatched = watched === track;
            return (
              <li key={key}>
                <Button onClick={() => setWatching(isWatched ? null : key)}>
                  {isWatched ? t('voice.stopWatching') : t('voice.watchShare', { name: nameOf(track.participantId) })}
                </Button>
              </li>
            );
          })}
        </ul>
      )}
      {watched && <ShareViewer track={watched} name={nameOf(watched.participantId)} />}
      <p className={styles.privacy} title={privacyLabel}>{t('voice.privacy')}</p>
    </div>
  );
}
