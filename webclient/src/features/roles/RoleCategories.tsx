import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createRoleCategory } from '../../api/endpoints/roles';
import { errorText } from '../../api/httpClient';
import { Button, TextField, settingsStyles } from '../../ui';
import styles from './RolesSection.module.css';
import type { RoleCategory } from './useRoles';

/** The realm's role categories and a field to add one. */
export function RoleCategories({ categories, onCreated }: { categories: readonly RoleCategory[]; onCreated: () => Promise<void> }) {
  const { t } = useTranslation();
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const create = async (event: React.FormEvent) => {
    event.preventDefault();
    if (name.trim() === '') return;
    setBusy(true);
    setError(null);
    try {
      await createRoleCategory({ name: name.trim() });
      setName('');
      await onCreated();
    } catch (thrown) {
      setError(errorText(thrown, t('roles.section.categoryFailed')));
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className={styles.categories} aria-labelledby="role-categories-heading">
      <h4 id="role-categories-heading" className={settingsStyles.subheading}>{t('roles.section.categories')}</h4>
      {categories.length === 0 ? (
        <p className={settingsStyles.note}>{t('roles.section.noCategories')}</p>
      ) : (
        <ul className={styles.categoryList}>
          {categories.map((category) => (
            <li key={category.id} className={styles.chip}>{category.name}</li>
          ))}
        </ul>
      )}
      <form className={styles.categoryForm} onSubmit={(event) => void create(event)}>
        <TextField label={t('roles.section.categoryName')} value={name} maxLength={100} disabled={busy} onChange={(event) => setName(event.target.value)} />
        <Button type="submit" disabled={busy || name.trim() === ''}>{t('roles.section.createCategory')}</Button>
      </form>
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
    </section>
  );
}
