import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callBridge, callBridgeQuietly, subscribeBridge } from '../bridge/desktopBridge';
import type { OkResult, UpdateStatus } from '../bridge/types';
import { Button } from '../ui';
import { queueDesktopUpdate } from '../features/version';
import styles from './DesktopUpdatesBox.module.css';

const isDownloaded = (status: UpdateStatus | null) => status?.state === 'downloaded';

const messageOr = (result: OkResult | undefined, fallback: string): string =>
  typeof result?.message === 'string' && result.message !== '' ? result.message : fallback;

/** Lets a user stuck on the failure screen pull a fixed desktop build. */
export function DesktopUpdatesBox() {
  const { t } = useTranslation();
  const [status, setStatus] = useState<UpdateStatus | null>(null);
  const [message, setMessage] = useState<string | null>(null);

  useEffect(() => {
    let active = true;
    void callBridgeQuietly('getUpdateStatus').then((value) => {
      if (active && value) setStatus(value);
    });
    const unsubscribe = subscribeBridge('onUpdateStatus', (value) => setStatus(value));
    return () => {
      active = false;
      unsubscribe();
    };
  }, []);

  const readyText = isDownloaded(status)
    ? t('failure.updateReady', { version: typeof status?.version === 'string' && status.version ? ` ${status.version}` : '' })
    : null;

  const checkUpdates = async () => {
    const outcome = await callBridge('checkForUpdates');
    const result = outcome.status === 'ok' ? outcome.value : undefined;
    setMessage(result?.ok ? null : messageOr(result, t('failure.checkFailed')));
  };

  const forceNextUpdate = async () => {
    const result = await queueDesktopUpdate({ ok: t('failure.queueOk'), failed: t('failure.queueFailed') });
    setMessage(result.message);
  };

  const restartToUpdate = async () => {
    const outcome = await callBridge('installUpdate');
    if (outcome.status === 'failed') setMessage(t('failure.installFailed'));
    else if (outcome.status === 'ok' && !outcome.value?.ok) setMessage(messageOr(outcome.value, t('failure.installNotReady')));
  };

  return (
    <section className={styles.box} aria-label={t('failure.desktopUpdates')}>
      <h2 className={styles.title}>{t('failure.desktopUpdates')}</h2>
      <p className={styles.message} role="status">{message ?? readyText ?? t('failure.noUpdateMessage')}</p>
      <div className={styles.actions}>
        <Button size="small" onClick={() => void checkUpdates()}>{t('failure.checkUpdates')}</Button>
        <Button size="small" onClick={() => void forceNextUpdate()}>{t('failure.forceNextUpdate')}</Button>
        {isDownloaded(status) && (
          <Button size="small" variant="primary" onClick={() => void restartToUpdate()}>{t('failure.restartToUpdate')}</Button>
        )}
      </div>
    </section>
  );
}
