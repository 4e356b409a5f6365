import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import type { AuditMember } from './auditFormat';
import { classNames, settingsStyles } from '../../../ui';
import styles from './AuditLog.module.css';

interface ActorFilterProps {
  /** The realm's members; null when they could not be loaded, undefined while loading. */
  members: readonly AuditMember[] | null | undefined;
  value: string;
  onChange: (actorId: string) => void;
}

/** A choice among the members, or a free "Actor ID" when the member list is not available. */
export function ActorFilter({ members, value, onChange }: ActorFilterProps) {
  const { t } = useTranslation();
  const id = useId();
  if (members === null) {
    return (
      <div className={settingsStyles.field}>
        <label htmlFor={id} className={settingsStyles.label}>{t('realmAdmin.auditLog.actorId')}</label>
        <input id={id} className={classNames(settingsStyles.control, styles.control)} inputMode="numeric" value={value} onChange={(event) => onChange(event.target.value)} />
      </div>
    );
  }
  return (
    <div className={settingsStyles.field}>
      <label htmlFor={id} className={settingsStyles.label}>{t('realmAdmin.auditLog.actor')}</label>
      <select id={id} className={classNames(settingsStyles.control, styles.control)} value={value} onChange={(event) => onChange(event.target.value)}>
        <option value="">{t('realmAdmin.auditLog.allMembers')}</option>
        {(members ?? []).map((member) => (
          <option key={member.id} value={String(member.id)}>{member.username}</option>
        ))}
      </select>
    </div>
  );
}
