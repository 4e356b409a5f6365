import { ArrowDown, ArrowUp, GripVertical } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { IconButton } from '../../ui';
import { dropRole, isDefaultRole, moveRole } from './roleOrder';
import styles from './RolesSection.module.css';
import type { RealmRole, RoleCategory } from './useRoles';

interface RoleListProps {
  roles: readonly RealmRole[];
  categories: readonly RoleCategory[];
  chosenId: RealmRole['id'] | null;
  onChoose: (id: RealmRole['id']) => void;
  onReorder: (order: RealmRole[]) => void;
}

/** The roles by rank; each can be dragged, or moved with its buttons from the keyboard. */
export function RoleList({ roles, categories, chosenId, onChoose, onReorder }: RoleListProps) {
  const { t } = useTranslation();
  const [dragged, setDragged] = useState<RealmRole['id'] | null>(null);
  const [over, setOver] = useState<RealmRole['id'] | null>(null);
  const movable = roles.filter((role) => !isDefaultRole(role)).length;
  const categoryName = (id: RealmRole['category_id']) => categories.find((category) => String(category.id) === String(id))?.name;

  return (
    <ul className={styles.list} aria-label={t('roles.section.listLabel')}>
      {roles.map((role, index) => {
        const fixed = isDefaultRole(role);
        const category = categoryName(role.category_id);
        return (
          <li
            key={role.id}
            className={styles.role}
            draggable={!fixed}
            data-dragging={dragged === role.id ? 'true' : undefined}
            data-drop-target={over === role.id && dragged !== role.id ? 'true' : undefined}
            onDragStart={(event) => {
              event.dataTransfer.effectAllowed = 'move';
              event.dataTransfer.setData('text/plain', String(role.id));
              setDragged(role.id);
            }}
            onDragOver={(event) => {
              if (dragged === null || fixed) return;
              event.preventDefault();
              setOver(role.id);
            }}
            onDragEnd={() => {
              setDragged(null);
              setOver(null);
            }}
            onDrop={(event) => {
              event.preventDefault();
              if (dragged !== null && !fixed) onReorder(dropRole(roles, dragged, role.id));
              setDragged(null);
              setOver(null);
            }}
          >
            {fixed ? <span className={styles.grip} aria-hidden="true" /> : <GripVertical className={styles.grip} size={14} aria-hidden="true" />}
            <button type="button" className={styles.roleButton} aria-current={chosenId === role.id ? 'true' : undefined} onClick={() => onChoose(role.id)}>
              <span className={styles.swatch} style={{ background: role.color ?? 'transparent' }} aria-hidden="true" />
              <span className={styles.roleName}>{role.name}</span>
              {category && (
                <span className={styles.chip}>
                  <span className="visually-hidden">, </span>
                  {category}
                </span>
              )}
            </button>
            {!fixed && (
              <>
                <IconButton
                  size="small"
                  label={t('roles.section.moveUpNamed', { name: role.name })}
                  icon={<ArrowUp size={14} />}
                  disabled={index === 0}
                  onClick={() => onReorder(moveRole(roles, role.id, -1))}
                />
                <IconButton
                  size="small"
                  label={t('roles.section.moveDownNamed', { name: role.name })}
                  icon={<ArrowDown size={14} />}
                  disabled={index >= movable - 1}
                  onClick={() => onReorder(moveRole(roles, role.id, 1))}
                />
              </>
            )}
          </li>
        );
      })}
    </ul>
  );
}
