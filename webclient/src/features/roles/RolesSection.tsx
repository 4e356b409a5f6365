import { Plus } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, settingsStyles } from '../../ui';
import type { RealmSettingsSectionProps } from '../realmAdmin';
import { RoleCategories } from './RoleCategories';
import { RoleEditor } from './RoleEditor';
import { RoleList } from './RoleList';
import styles from './RolesSection.module.css';
import { useRoles, type RealmRole } from './useRoles';

type Chosen = { kind: 'role'; id: RealmRole['id'] } | { kind: 'new' } | null;

/** The Roles section of Realm Settings: the roles by rank beside the chosen one's editor. */
export function RolesSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const { roles, categories, error, reload, reorder } = useRoles({ loadFailed: t('roles.section.loadFailed'), reorderFailed: t('roles.section.reorderFailed') });
  const [chosen, setChosen] = useState<Chosen>(null);
  const fallback = roles?.[0] ? ({ kind: 'role', id: roles[0].id } as const) : null;
  const current = chosen?.kind === 'role' && !roles?.some((role) => role.id === chosen.id) ? fallback : chosen ?? fallback;
  const editing = current?.kind === 'role' ? (roles?.find((role) => role.id === current.id) ?? null) : null;

  return (
    <div className={settingsStyles.section}>
      <div className={settingsStyles.header}>
        <h3 className={settingsStyles.heading}>{t('roles.section.heading')}</h3>
        <Button size="small" variant="primary" icon={<Plus size={14} aria-hidden="true" />} onClick={() => setChosen({ kind: 'new' })}>
          {t('roles.section.createRole')}
        </Button>
      </div>
      <p className={settingsStyles.note}>{t('roles.section.intro')}</p>
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      {roles === null ? (
        <p className={settingsStyles.note}>{t('roles.section.loading')}</p>
      ) : (
        <div className={styles.columns}>
          <div className={styles.listColumn}>
            <RoleList
              roles={roles}
              categories={categories}
              chosenId={current?.kind === 'role' ? current.id : null}
              onChoose={(id) => setChosen({ kind: 'role', id })}
              onReorder={(order) => void reorder(order)}
            />
            <p className={settingsStyles.note}>{t('roles.section.dragHint')}</p>
          </div>
          {current && (
            <RoleEditor
              key={current.kind === 'role' ? `role-${current.id}` : 'new'}
              role={editing}
              categories={categories}
              onSaved={async (id) => {
                await reload();
                setChosen({ kind: 'role', id });
              }}
              onDeleted={async () => {
                setChosen(null);
                await reload();
              }}
            />
          )}
        </div>
      )}
      <RoleCategories categories={categories} onCreated={reload} />
    </div>
  );
}
