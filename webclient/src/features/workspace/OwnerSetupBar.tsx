import { Crown } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { claimAdmin, realmNeedsAdmin } from '../../session/localAccount';
import { useAuthStore } from '../../stores/authStore';
import { Button, TextField, showToast } from '../../ui';
import styles from './Workspace.module.css';

/** Asks a signed-in member for the owner setup token while the realm has no owner. */
export function OwnerSetupBar({ url }: { url: string }) {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const [needed, setNeeded] = useState(false);
  const [token, setToken] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let current = true;
    void realmNeedsAdmin(url).then((value) => current && setNeeded(value));
    return () => {
      current = false;
    };
  }, [url, user?.isOwner, user?.role]);

  if (!needed) return null;
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (token.trim() === '') return;
    setBusy(true);
    const failure = await claimAdmin(url, token.trim());
    setBusy(false);
    if (failure) {
      setError(failure);
      return;
    }
    setNeeded(false);
    showToast(t('workspace.ownerSetup.done'));
  };
  return (
    <div className={styles.ownerBar} role="region" aria-label={t('workspace.ownerSetup.label')}>
      <p>
        <Crown size={16} aria-hidden="true" /> {t('workspace.ownerSetup.message')}
      </p>
      <form onSubmit={submit} noValidate>
        <TextField
          label={t('workspace.ownerSetup.label')}
          value={token}
          error={error}
          autoComplete="off"
          spellCheck={false}
          onChange={(event) => {
            setToken(event.target.value);
            setError(null);
          }}
        />
        <Button type="submit" variant="primary" disabled={busy || token.trim() === ''}>{t('workspace.ownerSetup.claim')}</Button>
      </form>
    </div>
  );
}
