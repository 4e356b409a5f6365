import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createRole, deleteRole, updateRole } from '../../api/endpoints/roles';
import { errorText } from '../../api/httpClient';
import { Button, Dialog, TextField, classNames, settingsStyles } from '../../ui';
import { PermissionEditor } from './PermissionEditor';
import { draftOf, roleBody } from './roleDraft';
import { isDefaultRole } from './roleOrder';
import styles from './RolesSection.module.css';
import type { RealmRole, RoleCategory } from './useRoles';

interface RoleEditorProps {
  /** The role to edit, or null for a new one. */
  role: RealmRole | null;
  categories: readonly RoleCategory[];
  onSaved: (id: RealmRole['id']) => Promise<void>;
  onDeleted: () => Promise<void>;
}

const DEFAULT_COLOR = '#99aab5';

/** Name, colour, flags, category and rights of one role; saved together. */
export function RoleEditor({ role, categories, onSaved, onDeleted }: RoleEditorProps) {
  const { t } = useTranslation();
  const colorId = useId();
  const categoryId = useId();
  const [draft, setDraft] = useState(() => draftOf(role));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const fixed = role !== null && isDefaultRole(role);
  const change = (patch: Partial<typeof draft>) => {
    setDraft((current) => ({ ...current, ...patch }));
    setSaved(false);
  };

  const save = async (event: React.FormEvent) => {
    event.preventDefault();
    if (draft.name.trim() === '') {
      setError(t('roles.section.nameRequired'));
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const answer = role ? await updateRole(role.id, roleBody(draft)) : await createRole(roleBody(draft));
      const id = (answer as { id?: RealmRole['id'] }).id ?? role?.id;
      setSaved(true);
      if (id !== undefined) await onSaved(id);
    } catch (thrown) {
      setError(errorText(thrown, t('roles.section.saveFailed')));
    } finally {
      setBusy(false);
    }
  };

  const remove = async () => {
    if (!role) return;
    setConfirming(false);
    setBusy(true);
    try {
      await deleteRole(role.id);
      await onDeleted();
    } catch (thrown) {
      setError(errorText(thrown, t('roles.section.deleteFailed')));
      setBusy(false);
    }
  };

  return (
    <form className={settingsStyles.card} onSubmit={(event) => void save(event)} aria-label={role ? role.name : t('roles.section.newRole')} noValidate>
      {fixed && <p className={settingsStyles.note}>{t('roles.section.defaultRoleNote')}</p>}
      <div className={styles.row}>
        <TextField label={t('roles.section.name')} value={draft.name} maxLength={100} disabled={busy} onChange={(event) => change({ name: event.target.value })} />
        <div className={settingsStyles.field}>
          <label htmlFor={colorId} className={settingsStyles.label}>{t('roles.section.color')}</label>
          <div className={styles.colorRow}>
            <input id={colorId} type="color" className={styles.colorInput} value={draft.color ?? DEFAULT_COLOR} disabled={busy} onChange={(event) => change({ color: event.target.value })} />
            <Button size="small" variant="ghost" disabled={busy || draft.color === null} onClick={() => change({ color: null })}>{t('roles.section.noColor')}</Button>
          </div>
        </div>
        <div className={settingsStyles.field}>
          <label htmlFor={categoryId} className={settingsStyles.label}>{t('roles.section.category')}</label>
          <select id={categoryId} className={classNames(settingsStyles.control, styles.control)} value={draft.categoryId} disabled={busy} onChange={(event) => change({ categoryId: event.target.value })}>
            <option value="">{t('roles.section.noCategory')}</option>
            {categories.map((category) => (
              <option key={category.id} value={String(category.id)}>{category.name}</option>
            ))}
          </select>
        </div>
      </div>
      <label className={styles.check}>
        <input type="checkbox" checked={draft.mentionable} disabled={busy} onChange={(event) => change({ mentionable: event.target.checked })} />
        {t('roles.section.mentionable')}
      </label>
      <label className={styles.check}>
        <input type="checkbox" checked={draft.hoist} disabled={busy} onChange={(event) => change({ hoist: event.target.checked })} />
        {t('roles.section.hoist')}
      </label>
      <h4 className={settingsStyles.subheading}>{t('roles.section.permissions')}</h4>
      <PermissionEditor permissions={draft.permissions} disabled={busy} onChange={(permissions) => change({ permissions })} />
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      <div className={classNames(settingsStyles.buttons, styles.actions)}>
        <Button type="submit" variant="primary" disabled={busy}>
          {busy ? t('roles.section.saving') : role ? t('roles.section.save') : t('roles.section.create')}
        </Button>
        <span role="status" className={settingsStyles.note}>{saved && !busy ? t('roles.section.saved') : ''}</span>
        {role && !fixed && (
          <Button variant="danger" disabled={busy} onClick={() => setConfirming(true)}>{t('roles.section.delete')}</Button>
        )}
      </div>
      <Dialog
        open={confirming}
        role="alertdialog"
        title={t('roles.section.deleteTitle')}
        onClose={() => setConfirming(false)}
        actions={
          <>
            <Button variant="ghost" onClick={() => setConfirming(false)}>{t('roles.section.cancel')}</Button>
            <Button variant="danger" onClick={() => void remove()}>{t('roles.section.delete')}</Button>
          </>
        }
      >
        {t('roles.section.deleteConfirm', { name: role?.name ?? '' })}
      </Dialog>
    </form>
  );
}
