import { Suspense, useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import { loadInvites, revokeInvite } from '../../../api/endpoints/realmSettings';
import { Button, settingsStyles } from '../../../ui';
import { chooseInviteLink, invitesArea } from '../../invites';
import { ConfirmDialog } from '../ConfirmDialog';
import { InviteRow } from '../invites/InviteRow';
import { invitesFromResponse, type InviteRecord } from '../invites/inviteRecords';
import type { RealmSettingsSectionProps } from '../sectionProps';
import styles from '../sections.module.css';
import { useFlash } from '../useFlash';

const CreateInviteModal = invitesArea.modals.CreateInviteModal;
const COPIED_FOR_MS = 2000;

/** The realm's invites: who made them, how often they were used, until when they work. */
export function InvitesSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const [invites, setInvites] = useState<InviteRecord[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [revoking, setRevoking] = useState<string | null>(null);
  const [copied, flashCopied] = useFlash(COPIED_FOR_MS);
  // The clock the expiry labels count from, read when the list arrives.
  const [now, setNow] = useState(0);

  const reload = useCallback(
    () =>
      loadInvites(serverUrl).then(
        (answer) => {
          setInvites(invitesFromResponse(answer));
          setNow(Math.floor(Date.now() / 1000));
        },
        (thrown: unknown) => setError(errorText(thrown, t('realmAdmin.invites.loadFailed'))),
      ),
    [serverUrl, t],
  );

  useEffect(() => {
    void reload();
  }, [reload]);

  const copy = async (invite: InviteRecord) => {
    try {
      await navigator.clipboard.writeText(chooseInviteLink(invite, window.location.origin, serverUrl));
      flashCopied(invite.code);
    } catch {
      setError(t('realmAdmin.invites.copyFailed'));
    }
  };

  const revoke = async (code: string) => {
    setRevoking(null);
    setError(null);
    try {
      await revokeInvite(serverUrl, code);
      setInvites((current) => current?.filter((invite) => invite.code !== code) ?? null);
    } catch (thrown) {
      setError(errorText(thrown, t('realmAdmin.invites.revokeFailed')));
    }
  };

  return (
    <div className={settingsStyles.section}>
      <div className={settingsStyles.row}>
        <h3 className={settingsStyles.heading}>{t('realmAdmin.invites.heading')}</h3>
        <span className={styles.name} />
        <Button variant="primary" size="small" onClick={() => setCreating(true)}>{t('realmAdmin.invites.create')}</Button>
      </div>
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      {invites === null && !error && <p className={settingsStyles.hint}>{t('app.loading')}</p>}
      {invites?.length === 0 && <p className={settingsStyles.hint}>{t('realmAdmin.invites.empty')}</p>}
      {invites && invites.length > 0 && (
        <div className={styles.tableWrap}>
          <table className={styles.table}>
            <thead>
              <tr>
                <th scope="col">{t('realmAdmin.invites.code')}</th>
                <th scope="col">{t('realmAdmin.invites.channel')}</th>
                <th scope="col">{t('realmAdmin.invites.creator')}</th>
                <th scope="col">{t('realmAdmin.invites.uses')}</th>
                <th scope="col">{t('realmAdmin.invites.expires')}</th>
                <th scope="col"><span className="visually-hidden">{t('realmAdmin.invites.actions')}</span></th>
              </tr>
            </thead>
            <tbody>
              {invites.map((invite) => (
                <InviteRow key={invite.code} invite={invite} now={now} copied={copied === invite.code} onCopy={() => void copy(invite)} onRevoke={() => setRevoking(invite.code)} />
              ))}
            </tbody>
          </table>
        </div>
      )}
      {revoking && <ConfirmDialog message={t('realmAdmin.invites.revokeConfirm')} confirmLabel={t('realmAdmin.invites.revoke')} onConfirm={() => void revoke(revoking)} onCancel={() => setRevoking(null)} />}
      {creating && (
        <Suspense fallback={null}>
          <CreateInviteModal
            serverUrl={serverUrl}
            onCreated={() => void reload()}
            onClose={() => setCreating(false)}
          />
        </Suspense>
      )}
    </div>
  );
}
