import { Headphones, HeadphoneOff, Mic, MicOff, PhoneOff, Video, VideoOff } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { pingVoice, startLatencyProbe, type LatencySample } from '../../../realtime';
import { useMediaSessionStore } from '../../../stores/mediaSessionStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { IconButton } from '../../../ui';
import { leaveVoiceChannel } from '../session/liveVoice';
import { toggleCamera, toggleDeafen, toggleMute } from '../session/selfControls';
import styles from './Voice.module.css';

/** Connection status and the session's switches, above the user panel while in voice. */
export function VoiceBar() {
  const { t } = useTranslation();
  const channelId = useVoiceStore((state) => state.activeChannelId ?? state.pendingChannelId);
  const channelName = useVoiceStore((state) => state.voiceChannelName);
  const serverName = useVoiceStore((state) => state.voiceServerName);
  const connecting = useVoiceStore((state) => state.connecting);
  const selfMuted = useVoiceStore((state) => state.selfMuted);
  const selfDeafened = useVoiceStore((state) => state.selfDeafened);
  const error = useVoiceStore((state) => state.error);
  const notice = useVoiceStore((state) => state.notice);
  const statusLabel = useMediaSessionStore((state) => state.statusLabel);
  const cameraOn = useMediaSessionStore((state) => state.isCameraEnabled);
  const mediaError = useMediaSessionStore((state) => state.error);
  const activeChannelId = useVoiceStore((state) => state.activeChannelId);
  const serverUrl = useVoiceStore((state) => state.voiceServerUrl);
  const [latency, setLatency] = useState<LatencySample | null>(null);
  useEffect(() => {
    // The ping also tells the realm the session is alive while the bar shows.
    if (!activeChannelId || !serverUrl) return;
    const stop = startLatencyProbe(() => pingVoice(serverUrl), setLatency);
    return () => {
      stop();
      setLatency(null);
    };
  }, [activeChannelId, serverUrl]);
  if (!channelId) {
    return error ? <div className={styles.voiceError} role="alert">{error}</div> : null;
  }
  const label = connecting ? 'Connecting' : statusLabel;
  return (
    <section className={styles.bar} aria-label={t('voice.bar')} data-voice-status={label}>
      <div className={styles.barText}>
        <div className={styles.status} role="status">{t(`voice.status.${label}`)}</div>
        <div className={styles.where}>{[channelName, serverName].filter(Boolean).join(' / ')}</div>
        {latency && <div className={styles.where}>{t('voice.latency', { rtt: latency.rttMs, mean: latency.meanMs })}</div>}
        {(notice || mediaError) && <div className={styles.notice}>{notice ?? mediaError}</div>}
      </div>
      <div className={styles.controls}>
        <IconButton
          label={selfMuted ? t('voice.unmute') : t('voice.mute')}
          aria-pressed={selfMuted}
          icon={selfMuted ? <MicOff size={18} /> : <Mic size={18} />}
          onClick={toggleMute}
        />
        <IconButton
          label={selfDeafened ? t('voice.undeafen') : t('voice.deafen')}
          aria-pressed={selfDeafened}
          icon={selfDeafened ? <HeadphoneOff size={18} /> : <Headphones size={18} />}
          onClick={toggleDeafen}
        />
        <IconButton
          label={cameraOn ? t('voice.cameraOff') : t('voice.cameraOn')}
          aria-pressed={cameraOn}
          icon={cameraOn ? <VideoOff size={18} /> : <Video size={18} />}
          onClick={() => void toggleCamera()}
        />
        <IconButton label={t('voice.leave')} variant="danger" icon={<PhoneOff size={18} />} onClick={() => void leaveVoiceChannel()} />
      </div>
    </section>
  );
}
