import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../../stores/authStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { Button, classNames, settingsStyles } from '../../../ui';
import { isRealmOwner } from '../../permissions';
import { ActorFilter } from '../auditLog/ActorFilter';
import { AuditEntryRow } from '../auditLog/AuditEntryRow';
import styles from '../auditLog/AuditLog.module.css';
import { hasAnyFilter, NO_FILTERS } from '../auditLog/auditQuery';
import { GroupFilter } from '../auditLog/GroupFilter';
import { RetentionField } from '../auditLog/RetentionField';
import { useAuditLog } from '../auditLog/useAuditLog';
import type { RealmSettingsSectionProps } from '../sectionProps';

/** The realm's audit log: filters, the entries newest first, and the owner's retention choice. */
export function AuditLogSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const fromId = useId();
  const toId = useId();
  const owner = useAuthStore((state) => isRealmOwner(state.user));
  const timeFormat = useSettingsStore((state) => state.settings.timeFormat);
  const log = useAuditLog(t('realmAdmin.auditLog.loadFailed'));
  const { filters, setFilters } = log;

  return (
    <div className={settingsStyles.section}>
      <div className={styles.header}>
        <h3 className={settingsStyles.heading}>{t('realmAdmin.auditLog.heading')}</h3>
        <span className={styles.count} aria-live="polite">{t('realmAdmin.auditLog.entries', { count: log.total })}</span>
      </div>
      {owner && <RetentionField />}
      <div className={styles.filters} role="group" aria-label={t('realmAdmin.auditLog.filtersLabel')}>
        <GroupFilter selected={filters.actionTypes} onChange={(actionTypes) => setFilters({ ...filters, actionTypes })} />
        <ActorFilter members={log.members} value={filters.actorId} onChange={(actorId) => setFilters({ ...filters, actorId })} />
        <div className={settingsStyles.field}>
          <label htmlFor={fromId} className={settingsStyles.label}>{t('realmAdmin.auditLog.from')}</label>
          <input id={fromId} type="date" className={classNames(settingsStyles.control, styles.control)} value={filters.fromDate} onChange={(event) => setFilters({ ...filters, fromDate: event.target.value })} />
        </div>
        <div className={settingsStyles.field}>
          <label htmlFor={toId} className={settingsStyles.label}>{t('realmAdmin.auditLog.to')}</label>
          <input id={toId} type="date" className={classNames(settingsStyles.control, styles.control)} value={filters.toDate} onChange={(event) => setFilters({ ...filters, toDate: event.target.value })} />
        </div>
        <div className={settingsStyles.buttons}>
          <Button size="small" onClick={log.refresh}>{t('realmAdmin.auditLog.refresh')}</Button>
          {hasAnyFilter(filters) && (
            <Button size="small" variant="ghost" onClick={() => setFilters(NO_FILTERS)}>{t('realmAdmin.auditLog.clear')}</Button>
          )}
        </div>
      </div>
      {log.error && <p className={settingsStyles.error} role="alert">{log.error}</p>}
      {log.entries.length === 0 && !log.loading && !log.error && <p className={settingsStyles.note}>{t('realmAdmin.auditLog.empty')}</p>}
      <ul className={settingsStyles.list} aria-label={t('realmAdmin.auditLog.heading')} aria-busy={log.loading}>
        {log.entries.map((entry) => (
          <AuditEntryRow key={entry.id} entry={entry} users={log.users} members={log.members ?? []} timeFormat={timeFormat} />
        ))}
      </ul>
      {log.loading && <p className={settingsStyles.note}>{t('realmAdmin.auditLog.loading')}</p>}
      {log.cursor !== null && !log.loading && (
        <Button className={styles.more} onClick={log.loadMore}>{t('realmAdmin.auditLog.loadMore')}</Button>
      )}
    </div>
  );
}
