import { useId } from 'react';
import { classNames } from '../../ui';
import styles from './ViewAsRoleModal.module.css';

export interface RoleOption {
  id: string | number;
  name: string;
  permissions: unknown;
  color?: string | null;
  is_default?: unknown;
}

interface RoleChoiceListProps {
  roles: readonly RoleOption[];
  chosenId: string | null;
  onChoose: (id: string) => void;
  label: string;
  /** Shown for the default role, whose stored name may be empty. */
  defaultLabel: string;
}

/** One radio button per role: arrow keys move between them, as in any radio group. */
export function RoleChoiceList({ roles, chosenId, onChoose, label, defaultLabel }: RoleChoiceListProps) {
  const name = useId();
  return (
    <fieldset className={styles.roles}>
      <legend className={styles.legend}>{label}</legend>
      {roles.map((role) => {
        const id = String(role.id);
        const isDefault = role.is_default === 1 || role.is_default === true;
        return (
          <label key={id} className={classNames(styles.role, chosenId === id && styles.chosen)}>
            <input type="radio" name={name} value={id} checked={chosenId === id} onChange={() => onChoose(id)} className={styles.radio} />
            <span className={styles.roleDot} style={role.color ? { background: role.color } : undefined} aria-hidden="true" />
            <span className={styles.roleName}>{isDefault ? `@${role.name || defaultLabel}` : role.name}</span>
          </label>
        );
      })}
    </fieldset>
  );
}
