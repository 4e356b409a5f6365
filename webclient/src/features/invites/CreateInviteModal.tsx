import { useEffect, useId, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createInvite } from '../../api/endpoints/realmSettings';
import { errorText } from '../../api/httpClient';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useServerStore } from '../../stores/serverStore';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import styles from './CreateInviteModal.module.css';
import { EXPIRY_DAY_CHOICES, inviteRequest, MAX_USES_CHOICES } from './inviteChoices';
import { chooseInviteLink } from './inviteLink';
import { InviteSelect } from './InviteSelect';

export interface CreateInviteModalProps {
  /** The realm to invite to; the one on screen when left out. */
  serverUrl?: string;
  onCreated?: () => void;
}

const COPIED_FOR_MS = 2000;

/** "Create Invite Link": channel, uses and lifetime, then a link that works outside this window. */
export default function CreateInviteModal({ serverUrl, onCreated, onClose }: CreateInviteModalProps & ModalControls) {
  const { t } = useTranslation();
  const realmUrl = useServerStore((state) => serverUrl ?? state.activeServerUrl) ?? useAuthStore.getState().serverUrl ?? '';
  const channels = useChannelStore((state) => state.channels);
  const [channelId, setChannelId] = useState('');
  const [maxUses, setMaxUses] = useState('0');
  const [expiryDays, setExpiryDays] = useState('0');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [link, setLink] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const linkId = useId();
  const copyTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const linkField = useRef<HTMLInputElement>(null);

  // The form that had the focus is gone once the link shows; the link takes it, ready to copy.
  useEffect(() => {
    if (link) linkField.current?.focus();
  }, [link]);

  useEffect(() => () => {
    if (copyTimer.current) clearTimeout(copyTimer.current);
  }, []);

  const create = async (event: React.FormEvent) => {
    event.preventDefault();
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      const answer = await createInvite(realmUrl, inviteRequest(channelId, Number(maxUses), Number(expiryDays)));
      const code = typeof answer.code === 'string' ? answer.code : '';
      const central = typeof answer.centralUrl === 'string' ? answer.centralUrl : null;
      const direct = typeof answer.directUrl === 'string' ? answer.directUrl : null;
      setLink(chooseInviteLink({ code, centralUrl: central, directUrl: direct }, window.location.origin, realmUrl));
      onCreated?.();
    } catch (thrown) {
      setError(errorText(thrown, t('invites.create.failed')));
    } finally {
      setBusy(false);
    }
  };

  const copy = async () => {
    if (!link) return;
    try {
      await navigator.clipboard.writeText(link);
      setCopied(true);
      if (copyTimer.current) clearTimeout(copyTimer.current);
      copyTimer.current = setTimeout(() => setCopied(false), COPIED_FOR_MS);
    } catch {
      setError(t('invites.create.copyFailed'));
    }
  };

  if (link) {
    return (
      <Dialog open title={t('invites.create.title')} onClose={onClose} actions={<Button variant="primary" onClick={onClose}>{t('invites.create.done')}</Button>}>
        <div className={styles.form}>
          <p className={styles.created} role="status">{t('invites.create.created')}</p>
          <label htmlFor={linkId} className={styles.label}>{t('invites.create.link')}</label>
          <div className={styles.linkRow}>
            <input ref={linkField} id={linkId} className={styles.link} readOnly value={link} onFocus={(event) => event.currentTarget.select()} />
            <Button onClick={() => void copy()}>{copied ? t('invites.create.copied') : t('invites.create.copy')}</Button>
          </div>
          <p className={styles.note}>{t('invites.create.share')}</p>
          {error && <p className={styles.error} role="alert">{error}</p>}
        </div>
      </Dialog>
    );
  }

  return (
    <Dialog
      open
      title={t('invites.create.title')}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('invites.create.cancel')}</Button>
          <Button variant="primary" type="submit" form={`${linkId}-form`} aria-disabled={busy}>{busy ? t('invites.create.creating') : t('invites.create.submit')}</Button>
        </>
      }
    >
      <form id={`${linkId}-form`} className={styles.form} onSubmit={(event) => void create(event)}>
        <InviteSelect
          label={t('invites.create.channel')}
          value={channelId}
          options={[{ value: '', label: t('invites.create.anyChannel') }, ...channels.map((channel) => ({ value: channel.id, label: `# ${channel.name}` }))]}
          onChange={setChannelId}
        />
        <InviteSelect
          label={t('invites.create.maxUses')}
          value={maxUses}
          options={MAX_USES_CHOICES.map((uses) => ({ value: String(uses), label: uses === 0 ? t('invites.create.unlimited') : t('invites.create.use', { count: uses }) }))}
          onChange={setMaxUses}
        />
        <InviteSelect
          label={t('invites.create.expiresAfter')}
          value={expiryDays}
          options={EXPIRY_DAY_CHOICES.map((days) => ({ value: String(days), label: days === 0 ? t('invites.create.untilRevoked') : t('invites.create.days', { count: days }) }))}
          onChange={setExpiryDays}
        />
        {error && <p className={styles.error} role="alert">{error}</p>}
      </form>
    </Dialog>
  );
}
