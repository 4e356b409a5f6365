import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, classNames, settingsStyles } from '../../ui';
import { deliveryLabel, type Webhook } from './webhookModel';
import styles from './Webhooks.module.css';

export type WebhookAction = 'toggle' | 'resetIpLock' | 'regenerate' | 'delete';

interface WebhookItemProps {
  hook: Webhook;
  busy: boolean;
  onEdit: () => void;
  onAction: (action: WebhookAction, enabled?: boolean) => void;
}

/** One webhook: its address, its state and its actions. */
export function WebhookItem({ hook, busy, onEdit, onAction }: WebhookItemProps) {
  const { t, i18n } = useTranslation();
  const [confirmDelete, setConfirmDelete] = useState(false);
  const status = t(`webhooks.delivery.${deliveryLabel(hook.lastDeliveryStatus)}`);
  const delivered =
    hook.lastDeliveryAt !== null
      ? t('webhooks.lastDeliveryAt', { status, time: new Date(hook.lastDeliveryAt * 1000).toLocaleString(i18n.language) })
      : t('webhooks.lastDelivery', { status });
  return (
    <li className={settingsStyles.card} aria-label={hook.name}>
      <div className={styles.head}>
        <div className={styles.grow}>
          <strong>{hook.name}</strong>
          <span className={settingsStyles.hint}>{delivered}</span>
        </div>
        <label className={settingsStyles.check}>
          <input type="checkbox" role="switch" checked={hook.enabled} disabled={busy} onChange={(event) => onAction('toggle', event.target.checked)} />
          {t('webhooks.enabled')}
        </label>
      </div>
      {hook.inboundUrl && (
        <div className={settingsStyles.row}>
          <span className={settingsStyles.label}>{t('webhooks.inboundUrl')}</span>
          <code className={classNames(settingsStyles.secretCode, styles.lineCode)}>{hook.inboundUrl}</code>
        </div>
      )}
      <div className={settingsStyles.row}>
        {hook.secretPreview && <span className={settingsStyles.hint}>{t('webhooks.secretPreview', { preview: hook.secretPreview })}</span>}
        {hook.authMode === 'simple' && hook.ipLockEnabled && (
          <span className={settingsStyles.hint}>{hook.lockedIp ? t('webhooks.lockedTo', { ip: hook.lockedIp }) : t('webhooks.notLocked')}</span>
        )}
      </div>
      <div className={settingsStyles.row}>
        <Button size="small" onClick={onEdit}>
          {t('webhooks.edit')}
        </Button>
        {hook.authMode === 'simple' && hook.ipLockEnabled && (
          <Button size="small" disabled={busy || !hook.lockedIp} onClick={() => onAction('resetIpLock')}>
            {t('webhooks.resetIpLock')}
          </Button>
        )}
        <Button size="small" disabled={busy} onClick={() => onAction('regenerate')}>
          {t('webhooks.regenerate')}
        </Button>
        {!confirmDelete && (
          <Button size="small" variant="danger" disabled={busy} onClick={() => setConfirmDelete(true)}>
            {t('webhooks.delete')}
          </Button>
        )}
      </div>
      {confirmDelete && (
        <div className={settingsStyles.confirm} role="group" aria-label={t('webhooks.deleteTitle', { name: hook.name })}>
          <p className={settingsStyles.note}>
            <strong>{t('webhooks.deleteTitle', { name: hook.name })}</strong> {t('webhooks.deleteBody')}
          </p>
          <div className={settingsStyles.row}>
            <Button size="small" onClick={() => setConfirmDelete(false)}>
              {t('webhooks.cancel')}
            </Button>
            <Button size="small" variant="danger" disabled={busy} onClick={() => onAction('delete')}>
              {t('webhooks.delete')}
            </Button>
          </div>
        </div>
      )}
    </li>
  );
}
