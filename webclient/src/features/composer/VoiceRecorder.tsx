import { Mic, Square } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog, IconButton } from '../../ui';
import { DEFAULT_VOICE_EXPIRY, VOICE_EXPIRY_CHOICES, VOICE_MESSAGE_MIME, voiceExpiresAt, type VoiceExpiryChoice } from './model/voiceExpiry';
import styles from './Composer.module.css';

interface VoiceRecorderProps {
  disabled?: boolean;
  /** Sends the recording; resolves to an error text, or null when it went. */
  onSend: (recording: Blob, voiceExpiresAt: number | null) => Promise<string | null>;
}

type Phase = { kind: 'idle' } | { kind: 'recording'; startedAt: number } | { kind: 'review'; recording: Blob };

/** Records a voice message with the microphone and asks how long it should live. */
export function VoiceRecorder({ disabled, onSend }: VoiceRecorderProps) {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<Phase>({ kind: 'idle' });
  const [expiry, setExpiry] = useState<VoiceExpiryChoice>(DEFAULT_VOICE_EXPIRY);
  const [error, setError] = useState<string | null>(null);
  const [sending, setSending] = useState(false);
  const [elapsed, setElapsed] = useState(0);
  const recorder = useRef<MediaRecorder | null>(null);

  useEffect(() => () => stopTracks(recorder.current), []);
  useEffect(() => {
    if (phase.kind !== 'recording') return undefined;
    const startedAt = phase.startedAt;
    const timer = setInterval(() => setElapsed(Math.floor((Date.now() - startedAt) / 1000)), 1000);
    return () => clearInterval(timer);
  }, [phase]);

  const start = async () => {
    setError(null);
    try {
      if (typeof MediaRecorder === 'undefined' || !navigator.mediaDevices?.getUserMedia) throw new Error('MediaRecorder');
      const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
      const mime = MediaRecorder.isTypeSupported?.(VOICE_MESSAGE_MIME) ? VOICE_MESSAGE_MIME : undefined;
      const next = new MediaRecorder(stream, mime ? { mimeType: mime } : undefined);
      const chunks: Blob[] = [];
      next.ondataavailable = (event) => event.data.size > 0 && chunks.push(event.data);
      next.onstop = () => {
        stopTracks(next);
        setExpiry(DEFAULT_VOICE_EXPIRY);
        setPhase({ kind: 'review', recording: new Blob(chunks, { type: next.mimeType || VOICE_MESSAGE_MIME }) });
      };
      recorder.current = next;
      next.start();
      setElapsed(0);
      setPhase({ kind: 'recording', startedAt: Date.now() });
    } catch (thrown) {
      setError(t('composer.voice.unavailable', { reason: thrown instanceof Error ? thrown.message : String(thrown) }));
    }
  };

  const stop = () => recorder.current?.state === 'recording' && recorder.current.stop();

  const send = async () => {
    if (phase.kind !== 'review') return;
    setSending(true);
    const failure = await onSend(phase.recording, voiceExpiresAt(expiry, Date.now()));
    setSending(false);
    if (failure) setError(failure);
    else setPhase({ kind: 'idle' });
  };

  return (
    <>
      {phase.kind === 'recording' ? (
        <span className={styles.recording}>
          <span role="status">{t('composer.voice.recording', { seconds: elapsed })}</span>
          <IconButton label={t('composer.voice.stop')} icon={<Square size={16} />} onClick={stop} />
        </span>
      ) : (
        <IconButton label={t('composer.voice.record')} icon={<Mic size={18} />} disabled={disabled || phase.kind === 'review'} onClick={() => void start()} />
      )}
      {error && phase.kind !== 'review' && (
        <span role="alert" className={styles.inlineError}>
          {error}
        </span>
      )}
      {phase.kind === 'review' && (
        <Dialog
          open
          title={t('composer.voice.title')}
          onClose={() => setPhase({ kind: 'idle' })}
          actions={
            <>
              <Button onClick={() => setPhase({ kind: 'idle' })}>{t('composer.voice.discard')}</Button>
              <Button variant="primary" disabled={sending} onClick={() => void send()}>
                {t('composer.voice.send')}
              </Button>
            </>
          }
        >
          <fieldset className={styles.choices}>
            <legend>{t('composer.voice.expiry')}</legend>
            {VOICE_EXPIRY_CHOICES.map((choice) => (
              <label key={choice.id} className={styles.choice}>
                <input type="radio" name="voice-expiry" value={choice.id} checked={expiry === choice.id} onChange={() => setExpiry(choice.id)} />
                {t(`composer.voice.choices.${choice.id}`)}
              </label>
            ))}
          </fieldset>
          {error && (
            <p role="alert" className={styles.fieldError}>
              {error}
            </p>
          )}
        </Dialog>
      )}
    </>
  );
}

function stopTracks(recorder: MediaRecorder | null): void {
  recorder?.stream.getTracks().forEach((track) => track.stop());
}
