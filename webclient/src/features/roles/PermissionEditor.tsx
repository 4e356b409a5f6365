import { useTranslation } from 'react-i18next';
import { settingsStyles } from '../../ui';
import { editorGroups, holdsBit, togglePermission } from './permissionEditor';
import styles from './RolesSection.module.css';

const GROUPS = editorGroups();

interface PermissionEditorProps {
  permissions: bigint;
  disabled?: boolean;
  onChange: (permissions: bigint) => void;
}

/** Every right of the role editor, under its group's title, each with what it allows. */
export function PermissionEditor({ permissions, disabled = false, onChange }: PermissionEditorProps) {
  const { t } = useTranslation();
  return (
    <div>
      {GROUPS.map(({ group, entries }) => (
        <fieldset key={group} className={styles.permissionGroup}>
          <legend className={settingsStyles.legend}>{t(`roles.permissions.groups.${group}`)}</legend>
          {entries.map((info) => {
            const descriptionId = `permission-${info.name}-description`;
            return (
              <label key={info.name} className={styles.permission}>
                <span className={styles.permissionText}>
                  <span className={styles.permissionLabel}>{t(`roles.permissions.bits.${info.name}.label`)}</span>
                  <span id={descriptionId} className={styles.permissionDescription}>{t(`roles.permissions.bits.${info.name}.description`)}</span>
                </span>
                <input
                  type="checkbox"
                  role="switch"
                  className={styles.switch}
                  aria-describedby={descriptionId}
                  checked={holdsBit(permissions, info.bit)}
                  disabled={disabled}
                  onChange={() => onChange(togglePermission(permissions, info.bit))}
                />
              </label>
            );
          })}
        </fieldset>
      ))}
    </div>
  );
}
