import { Check } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { iconUrl } from '../../../session/servers/serverEntry';
import { Button, settingsStyles } from '../../../ui';
import { classNames } from '../../../ui/classNames';
import styles from '../sections.module.css';
import type { AdminMember, AdminRole } from './memberList';

interface MemberRowProps {
  serverUrl: string;
  member: AdminMember;
  roles: readonly AdminRole[];
  busy: boolean;
  onToggleRole: (roleId: string) => void;
  onKick: () => void;
  onBan: () => void;
}

/** One member: who they are, the roles they hold, a chip per role to give or take it, kick and ban. */
export function MemberRow({ serverUrl, member, roles, busy, onToggleRole, onKick, onBan }: MemberRowProps) {
  const { t } = useTranslation();
  const held = roles.filter((role) => member.roleIds.includes(role.id));
  const avatar = iconUrl(serverUrl, member.avatar);
  return (
    <li className={styles.card} aria-label={member.username}>
      <div className={settingsStyles.row}>
        <span className={styles.avatar} aria-hidden="true">
          {avatar ? <img src={avatar} alt="" /> : member.username.slice(0, 1).toUpperCase()}
        </span>
        <span className={styles.name}>{member.username}</span>
        {member.isOwner && <span className={classNames(settingsStyles.chip, styles.ownerChip)}>{t('realmAdmin.members.owner')}</span>}
        {member.legacyAdmin && <span className={settingsStyles.chip}>{t('realmAdmin.members.legacyAdmin')}</span>}
        {held.map((role) => (
          <span key={role.id} className={settingsStyles.chip}>
            <span className={styles.swatch} style={{ background: role.color ?? 'var(--color-text-muted)' }} aria-hidden="true" />
            {role.name}
          </span>
        ))}
        {!member.isOwner && (
          <span className={settingsStyles.row}>
            <Button size="small" variant="ghost" disabled={busy} onClick={onKick} aria-label={`${t('realmAdmin.members.kick')} ${member.username}`}>
              {t('realmAdmin.members.kick')}
            </Button>
            <Button size="small" variant="danger" disabled={busy} onClick={onBan} aria-label={`${t('realmAdmin.members.ban')} ${member.username}`}>
              {t('realmAdmin.members.ban')}
            </Button>
          </span>
        )}
      </div>
      <p className={settingsStyles.hint}>{member.isOwner ? t('realmAdmin.members.assignRolesOwner') : t('realmAdmin.members.assignRoles')}</p>
      <div className={settingsStyles.row} role="group" aria-label={`${t('realmAdmin.members.heldRoles')}: ${member.username}`}>
        {roles.map((role) => (
          <button
            key={role.id}
            type="button"
            className={settingsStyles.chip}
            aria-pressed={member.roleIds.includes(role.id) || role.isDefault}
            disabled={role.isDefault || busy}
            title={role.isDefault ? t('realmAdmin.members.defaultRole', { name: role.name }) : undefined}
            onClick={() => onToggleRole(role.id)}
          >
            {member.roleIds.includes(role.id) || role.isDefault ? <Check size={12} aria-hidden="true" /> : <span className={styles.swatch} style={{ background: role.color ?? 'var(--color-text-muted)' }} aria-hidden="true" />}
            {role.name}
          </button>
        ))}
      </div>
    </li>
  );
}
