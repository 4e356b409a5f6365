import { useTranslation } from 'react-i18next';
import { groupOfAction } from './actionGroups';
import { actionTitle, actorName, auditTime, detailLines, targetLabel, type AuditEntry, type AuditMember, type AuditUser } from './auditFormat';
import styles from './AuditLog.module.css';

interface AuditEntryRowProps {
  entry: AuditEntry;
  users: Readonly<Record<string, AuditUser>>;
  members: readonly AuditMember[];
  timeFormat: string;
}

export function AuditEntryRow({ entry, users, members, timeFormat }: AuditEntryRowProps) {
  const { t } = useTranslation();
  const Icon = groupOfAction(entry.action_type).icon;
  const target = targetLabel(entry, users, members);
  const lines = detailLines(entry.details, t('realmAdmin.auditLog.change'));
  return (
    <li className={styles.entry}>
      <span className={styles.entryIcon} aria-hidden="true">
        <Icon size={16} />
      </span>
      <div>
        <div className={styles.entryTop}>
          <span className={styles.title}>{actionTitle(entry.action_type)}</span>
          <span className={styles.who}>
            {actorName(entry, users, members, t('realmAdmin.auditLog.system'))}
            {target && ` ${target}`}
          </span>
          <time className={styles.time} dateTime={new Date(entry.created_at * 1000).toISOString()}>
            {auditTime(entry.created_at, timeFormat)}
          </time>
        </div>
        {lines.length > 0 && (
          <ul className={styles.details}>
            {lines.map((line, index) => (
              <li key={index}>{line}</li>
            ))}
          </ul>
        )}
      </div>
    </li>
  );
}
