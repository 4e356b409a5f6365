import { Pause, Play, Volume2, VolumeX } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { plainHttp } from '../../api/httpClient';
import { mayFetch } from './fetchPolicy';
import { mayLoad } from './GuardedMedia';
import { ExternalLink } from './MarkupLink';
import { BAR_COUNT, computeBars, FALLBACK_BAR, formatElapsed, SEEK_STEP_SECONDS, SPEEDS } from './voiceBars';
import styles from './VoicePlayer.module.css';

async function decodeFirstChannel(src: string): Promise<Float32Array | null> {
  if (!mayFetch(src) || typeof AudioContext === 'undefined') return null;
  try {
    const response = await plainHttp.get<ArrayBuffer>(src, { responseType: 'arraybuffer', timeout: 20_000 });
    const context = new AudioContext();
    try {
      return (await context.decodeAudioData(response.data)).getChannelData(0);
    } finally {
      void context.close();
    }
  } catch {
    return null;
  }
}

/** `label` names the sound for assistive technology (a voice message, an audio file). */
/** The voice-message player, or the address as a link when the page may not load it (see GuardedMedia). */
export function VoiceMessagePlayer({ src, label }: { src: string; label?: string }) {
  if (!mayLoad(src)) return <ExternalLink url={src}>{label ?? src}</ExternalLink>;
  return <VoicePlayerBody src={src} label={label} />;
}

function VoicePlayerBody({ src, label }: { src: string; label?: string }) {
  const { t } = useTranslation();
  const audio = useRef<HTMLAudioElement>(null);
  const [bars, setBars] = useState<number[]>(() => new Array<number>(BAR_COUNT).fill(FALLBACK_BAR));
  const [playing, setPlaying] = useState(false);
  const [time, setTime] = useState(0);
  const [duration, setDuration] = useState(Number.NaN);
  const [speed, setSpeed] = useState(1);
  const [volume, setVolume] = useState(1);
  const [muted, setMuted] = useState(false);

  useEffect(() => {
    let current = true;
    void decodeFirstChannel(src).then((samples) => current && setBars(computeBars(samples)));
    return () => {
      current = false;
    };
  }, [src]);

  const element = () => audio.current;
  const seekTo = (seconds: number) => {
    const player = element();
    if (!player || !Number.isFinite(player.duration)) return;
    player.currentTime = Math.min(player.duration, Math.max(0, seconds));
  };
  const onBarsClick = (event: MouseEvent<HTMLDivElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width > 0 && Number.isFinite(duration)) seekTo(((event.clientX - box.left) / box.width) * duration);
  };
  const onBarsKey = (event: KeyboardEvent) => {
    if (event.key === 'ArrowRight' || event.key === 'ArrowLeft') {
      event.preventDefault();
      seekTo(time + (event.key === 'ArrowRight' ? SEEK_STEP_SECONDS : -SEEK_STEP_SECONDS));
    }
  };
  const toggle = () => {
    const player = element();
    if (!player) return;
    if (player.paused) void player.play().catch(() => setPlaying(false));
    else player.pause();
  };
  const nextSpeed = () => {
    const next = SPEEDS[(SPEEDS.indexOf(speed as (typeof SPEEDS)[number]) + 1) % SPEEDS.length];
    setSpeed(next);
    if (element()) element()!.playbackRate = next;
  };
  const progress = Number.isFinite(duration) && duration > 0 ? time / duration : 0;

  return (
    <div className={styles.player}>
      <audio
        ref={audio}
        src={src}
        aria-label={label}
        preload="metadata"
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onTimeUpdate={(event) => setTime(event.currentTarget.currentTime)}
        onLoadedMetadata={(event) => setDuration(event.currentTarget.duration)}
      />
      <button type="button" className={styles.round} onClick={toggle} aria-label={playing ? t('markup.voice.pause') : t('markup.voice.play')}>
        {playing ? <Pause size={16} /> : <Play size={16} />}
      </button>
      <div
        className={styles.bars}
        role="slider"
        tabIndex={0}
        aria-label={t('markup.voice.seek')}
        aria-valuemin={0}
        aria-valuemax={Number.isFinite(duration) ? Math.round(duration) : 0}
        aria-valuenow={Math.round(time)}
        onClick={onBarsClick}
        onKeyDown={onBarsKey}
      >
        {bars.map((height, index) => (
          <span key={index} className={index / bars.length < progress ? styles.barPlayed : styles.bar} style={{ height: `${Math.round(height * 100)}%` }} />
        ))}
      </div>
      <span className={styles.time}>{formatElapsed(Number.isFinite(duration) ? time : Number.NaN)}</span>
      <button type="button" className={styles.speed} onClick={nextSpeed} aria-label={t('markup.voice.speed')}>
        {`${speed}X`}
      </button>
      <button
        type="button"
        className={styles.round}
        onClick={() => {
          setMuted(!muted);
          if (element()) element()!.muted = !muted;
        }}
        aria-label={muted ? t('markup.voice.unmute') : t('markup.voice.mute')}
      >
        {muted ? <VolumeX size={16} /> : <Volume2 size={16} />}
      </button>
      <input
        className={styles.volume}
        type="range"
        min={0}
        max={1}
        step={0.05}
        value={volume}
        aria-label={t('markup.voice.volume')}
        onChange={(event) => {
          const value = Number(event.currentTarget.value);
          setVolume(value);
          if (element()) element()!.volume = value;
        }}
      />
    </div>
  );
}
