import { ChevronDown } from 'lucide-react';
import { useEffect, useId, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../../ui';
import { AUDIT_GROUPS } from './actionGroups';
import { actionTitle } from './auditFormat';
import styles from './AuditLog.module.css';
import { groupButtonLabel, toggleAction, toggleGroup } from './groupSelection';

interface GroupFilterProps {
  selected: readonly string[];
  onChange: (selected: string[]) => void;
}

/** The action filter: a button that opens every group with a check box per action. */
export function GroupFilter({ selected, onChange }: GroupFilterProps) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const panelId = useId();
  const rootRef = useRef<HTMLDivElement>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const closeOutside = (event: MouseEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  const label = groupButtonLabel(selected);
  const text = label.kind === 'all' ? t('realmAdmin.auditLog.allActions') : label.kind === 'one' ? actionTitle(label.actionType) : t('realmAdmin.auditLog.actionCount', { count: label.count });

  return (
    <div
      ref={rootRef}
      className={`${settingsStyles.field} ${styles.groupFilter}`}
      onKeyDown={(event) => {
        // Escape closes the list, not the whole dialog around it.
        if (event.key === 'Escape' && open) {
          event.stopPropagation();
          setOpen(false);
          buttonRef.current?.focus();
        }
      }}
    >
      <span className={settingsStyles.label}>{t('realmAdmin.auditLog.actions')}</span>
      <Button
        ref={buttonRef}
        size="small"
        aria-expanded={open}
        aria-controls={panelId}
        aria-label={`${t('realmAdmin.auditLog.chooseActions')}: ${text}`}
        icon={<ChevronDown size={14} aria-hidden="true" />}
        onClick={() => setOpen((value) => !value)}
      >
        {text}
      </Button>
      {open && (
        <div id={panelId} className={styles.groupPanel} role="group" aria-label={t('realmAdmin.auditLog.chooseActions')}>
          {AUDIT_GROUPS.map((group) => {
            const Icon = group.icon;
            const all = group.actionTypes.every((type) => selected.includes(type));
            return (
              <div key={group.id} className={styles.group}>
                <button type="button" className={styles.groupHeading} aria-pressed={all} onClick={() => onChange(toggleGroup(selected, group))}>
                  <Icon size={14} aria-hidden="true" />
                  {t(`realmAdmin.auditLog.groups.${group.id}`)}
                </button>
                {group.actionTypes.map((type) => (
                  <label key={type} className={styles.check}>
                    <input type="checkbox" checked={selected.includes(type)} onChange={() => onChange(toggleAction(selected, type))} />
                    {actionTitle(type)}
                  </label>
                ))}
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
