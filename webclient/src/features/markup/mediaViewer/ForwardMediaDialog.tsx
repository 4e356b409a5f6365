// "Forward Media": pick a channel of the realm in view and the media address goes there as a
// forwarded message. Direct messages are not offered: this client has no direct-message
// composer to send through.
import { Hash } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../../stores/authStore';
import { useChannelStore } from '../../../stores/channelStore';
import { useServerStore } from '../../../stores/serverStore';
import { Button, Dialog, TextField } from '../../../ui';
import { forwardTargets } from './forwardTargets';
import { useMediaViewerStore, type ForwardRequest } from './mediaViewerStore';
import { forwardMedia } from './sendForward';
import styles from './ForwardMediaDialog.module.css';

/** How long "Forwarded" stays before the dialog closes. */
export const FORWARDED_CLOSE_MS = 2_500;

type Phase = { state: 'choosing' } | { state: 'sending'; channelId: string } | { state: 'done' } | { state: 'failed'; error: string };

function useRealmName(): string {
  const active = useServerStore((state) => state.activeServerUrl);
  const entry = useServerStore((state) => state.servers.find((server) => server.url === active));
  const info = useAuthStore((state) => state.serverInfo);
  return entry?.name ?? (typeof info?.name === 'string' ? info.name : '');
}

function ForwardBody({ request, onClose }: { request: ForwardRequest; onClose: () => void }) {
  const { t } = useTranslation();
  const channels = useChannelStore((state) => state.channels);
  const realmName = useRealmName();
  const [query, setQuery] = useState('');
  const [phase, setPhase] = useState<Phase>({ state: 'choosing' });
  const targets = forwardTargets(channels, query);

  useEffect(() => {
    if (phase.state !== 'done') return undefined;
    const timer = setTimeout(onClose, FORWARDED_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [phase.state, onClose]);

  const send = async (channelId: string) => {
    setPhase({ state: 'sending', channelId });
    const outcome = await forwardMedia(channelId, request.url, realmName);
    setPhase(outcome.ok ? { state: 'done' } : { state: 'failed', error: outcome.error });
  };

  if (phase.state === 'done') {
    return (
      <p className={styles.done} role="status">
        {t('markup.forward.done')}
      </p>
    );
  }
  return (
    <div className={styles.body}>
      <TextField label={t('markup.forward.search')} hideLabel placeholder={t('markup.forward.search')} value={query} onChange={(event) => setQuery(event.currentTarget.value)} />
      <ul className={styles.list} aria-label={t('markup.forward.targets')}>
        {targets.map((target) => (
          <li key={target.channelId} className={styles.row}>
            <Hash size={16} aria-hidden="true" />
            <span className={styles.name}>{target.name}</span>
            <Button size="small" variant="primary" disabled={phase.state === 'sending'} onClick={() => void send(target.channelId)} aria-label={t('markup.forward.to', { name: target.name })}>
              {t('markup.forward.send')}
            </Button>
          </li>
        ))}
        {targets.length === 0 && <li className={styles.empty}>{t('markup.forward.none')}</li>}
      </ul>
      {phase.state === 'failed' && (
        <p className={styles.error} role="alert">
          {phase.error}
        </p>
      )}
    </div>
  );
}

export function ForwardMediaDialog() {
  const { t } = useTranslation();
  const request = useMediaViewerStore((state) => state.forward);
  const close = useMediaViewerStore((state) => state.closeForward);
  return (
    <Dialog open={request !== null} title={t('markup.forward.title')} onClose={close} actions={<Button onClick={close}>{t('markup.forward.close')}</Button>}>
      {request && <ForwardBody key={request.url} request={request} onClose={close} />}
    </Dialog>
  );
}
