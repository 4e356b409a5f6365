import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../../ui';
import styles from '../sections.module.css';
import { expiryLabel, usesLabel } from './inviteLabels';
import type { InviteRecord } from './inviteRecords';

/** One invite: its code, channel, creator, uses and expiry, with copy and revoke. */
export function InviteRow({ invite, now, copied, onCopy, onRevoke }: { invite: InviteRecord; now: number; copied: boolean; onCopy: () => void; onRevoke: () => void }) {
  const { t } = useTranslation();
  const expiry = expiryLabel(invite.expiresAt, now);
  const expires = expiry.kind === 'days' || expiry.kind === 'hours' ? t(`realmAdmin.invites.${expiry.kind}`, { count: expiry.count }) : t(`realmAdmin.invites.${expiry.kind}`);
  return (
    <tr>
      <td className={styles.code}>{invite.code}</td>
      <td>{invite.channelName ? `# ${invite.channelName}` : t('realmAdmin.invites.anyChannel')}</td>
      <td>{invite.creatorUsername ?? '—'}</td>
      <td>{usesLabel(invite.currentUses, invite.maxUses)}</td>
      <td>{expires}</td>
      <td>
        <span className={settingsStyles.row}>
          <Button size="small" onClick={onCopy} aria-label={t('realmAdmin.invites.copyLabel', { code: invite.code })}>
            {copied ? t('realmAdmin.invites.copied') : t('realmAdmin.invites.copy')}
          </Button>
          <Button size="small" variant="danger" onClick={onRevoke} aria-label={t('realmAdmin.invites.revokeLabel', { code: invite.code })}>
            {t('realmAdmin.invites.revoke')}
          </Button>
        </span>
      </td>
    </tr>
  );
}
