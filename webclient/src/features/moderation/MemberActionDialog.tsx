import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { banMember, kickMember } from '../../api/endpoints/realmSettings';
import { errorText } from '../../api/httpClient';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { Button, Dialog, showToast, TextField } from '../../ui';
import type { ModalControls } from '../featureArea';
import styles from './MemberActionDialog.module.css';
import { REASON_MAX_LENGTH, reasonBody } from './reason';

export interface MemberActionProps {
  userId: string;
  username: string;
  /** The realm the member belongs to; the one on screen when left out. */
  serverUrl?: string;
}

/** Kick or ban one member, with an optional reason that goes into the audit log. */
export function MemberActionDialog({ action, userId, username, serverUrl, onClose }: MemberActionProps & ModalControls & { action: 'kick' | 'ban' }) {
  const { t } = useTranslation();
  const realmUrl = useServerStore((state) => serverUrl ?? state.activeServerUrl) ?? useAuthStore.getState().serverUrl ?? '';
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: React.FormEvent) => {
    event.preventDefault();
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await (action === 'kick' ? kickMember : banMember)(realmUrl, userId, reasonBody(reason));
      showToast(t(`moderation.${action}.done`, { username }), 'success');
      onClose();
    } catch (thrown) {
      setError(errorText(thrown, t(`moderation.${action}.failed`)));
      setBusy(false);
    }
  };

  const formId = `member-${action}-${userId}`;
  return (
    <Dialog
      open
      role="alertdialog"
      title={t(`moderation.${action}.title`)}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('moderation.cancel')}</Button>
          <Button variant="danger" type="submit" form={formId} aria-disabled={busy}>{busy ? t(`moderation.${action}.busy`) : t(`moderation.${action}.action`)}</Button>
        </>
      }
    >
      <form id={formId} className={styles.body} onSubmit={(event) => void submit(event)}>
        <p className={styles.text}>{t(`moderation.${action}.body`, { username })}</p>
        <TextField label={t('moderation.reason')} placeholder={t('moderation.reasonPlaceholder')} maxLength={REASON_MAX_LENGTH} value={reason} onChange={(event) => setReason(event.target.value)} />
        {error && <p className={styles.error} role="alert">{error}</p>}
      </form>
    </Dialog>
  );
}
