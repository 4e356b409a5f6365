import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { approveChangedRealm } from '../../session/servers/joinRealm';
import { removeServer } from '../../session/servers/removeServer';
import { useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { Button, Dialog } from '../../ui';
import styles from './Workspace.module.css';

/** Opens when the user picks a realm whose identity no longer matches the one approved. */
export function TrustPrompt() {
  const { t } = useTranslation();
  const url = useUIStore((state) => state.realmTrustPromptUrl);
  const entry = useServerStore((state) => state.servers.find((server) => server.url === url));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const close = () => {
    setError(null);
    useUIStore.setState({ realmTrustPromptUrl: null });
  };
  if (!url || !entry) return null;
  const trust = async () => {
    setBusy(true);
    const result = await approveChangedRealm(url);
    setBusy(false);
    if (result.ok) close();
    else setError(result.error);
  };
  const leave = () => {
    removeServer(url);
    close();
  };
  const { approvedIdentity, seenIdentity } = entry.realmTrust;
  return (
    <Dialog
      open
      role="alertdialog"
      title={t('workspace.trust.title')}
      onClose={close}
      actions={
        <>
          <Button onClick={close}>{t('workspace.trust.notNow')}</Button>
          <Button variant="danger" onClick={leave}>{t('workspace.trust.leave')}</Button>
          <Button variant="primary" disabled={busy} onClick={() => void trust()}>{t('workspace.trust.trust')}</Button>
        </>
      }
    >
      <p className={styles.muted}>{t('workspace.trust.body', { url })}</p>
      <dl className={styles.identity}>
        <dt>{t('workspace.trust.approved')}</dt>
        <dd>{approvedIdentity ? <><span>{approvedIdentity.realmInstanceId}</span><span>{approvedIdentity.realmKeyFingerprint}</span></> : '—'}</dd>
        <dt>{t('workspace.trust.seen')}</dt>
        <dd>{seenIdentity ? <><span>{seenIdentity.realmInstanceId}</span><span>{seenIdentity.realmKeyFingerprint}</span></> : '—'}</dd>
      </dl>
      {error && <p className={styles.error} role="alert">{error}</p>}
    </Dialog>
  );
}
