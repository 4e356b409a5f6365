import { Fingerprint, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { deletePasskey, listPasskeys } from '../../../api/endpoints/security';
import { isCentralAccount, useAuthStore } from '../../../stores/authStore';
import { Button, IconButton, showToast, TextField } from '../../../ui';
import { registerPasskey } from '../passkeyRegistration';
import styles from './PasskeySettings.module.css';

interface Passkey {
  id: string;
  name: string;
}

/** The security page of the user settings: passkeys of a central account. */
export function PasskeySettings() {
  const { t } = useTranslation();
  const central = useAuthStore(isCentralAccount);
  const [passkeys, setPasskeys] = useState<Passkey[] | null>(null);
  const [name, setName] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const reload = useCallback(
    () =>
      listPasskeys().then(
        ({ credentials }) => setPasskeys(credentials.map((row) => ({ id: String(row.id), name: String(row.name ?? '') }))),
        () => setError(t('passkeys.settings.loadFailed')),
      ),
    [t],
  );

  useEffect(() => {
    if (!central) return undefined;
    let current = true;
    listPasskeys().then(
      ({ credentials }) => current && setPasskeys(credentials.map((row) => ({ id: String(row.id), name: String(row.name ?? '') }))),
      () => current && setError(t('passkeys.settings.loadFailed')),
    );
    return () => {
      current = false;
    };
  }, [central, t]);

  if (!central) {
    return (
      <section className={styles.section} aria-labelledby="passkeys-title">
        <h2 id="passkeys-title" className={styles.title}>{t('passkeys.settings.title')}</h2>
        <p className={styles.body}>{t('passkeys.settings.centralOnly')}</p>
      </section>
    );
  }

  const add = async (event: FormEvent) => {
    event.preventDefault();
    setBusy(true);
    setError(null);
    const outcome = await registerPasskey(name.trim() || t('passkeys.settings.defaultName'));
    setBusy(false);
    if (outcome.ok) {
      setName('');
      showToast(t('passkeys.settings.added'));
      await reload();
    } else {
      setError(outcome.message ?? t(`passkeys.errors.${outcome.key}`));
    }
  };

  return (
    <section className={styles.section} aria-labelledby="passkeys-title">
      <h2 id="passkeys-title" className={styles.title}>{t('passkeys.settings.title')}</h2>
      <p className={styles.body}>{t('passkeys.settings.body')}</p>
      {passkeys && passkeys.length === 0 && <p className={styles.body}>{t('passkeys.settings.none')}</p>}
      {passkeys && passkeys.length > 0 && (
        <ul className={styles.list}>
          {passkeys.map((passkey) => (
            <li key={passkey.id} className={styles.item}>
              <Fingerprint size={18} aria-hidden="true" />
              <span className={styles.name}>{passkey.name}</span>
              <IconButton
                label={t('passkeys.settings.remove', { name: passkey.name })}
                icon={<Trash2 size={16} />}
                onClick={() => void deletePasskey(passkey.id).then(reload, () => setError(t('passkeys.errors.failed')))}
              />
            </li>
          ))}
        </ul>
      )}
      <form className={styles.form} onSubmit={add} noValidate>
        <TextField label={t('passkeys.settings.nameLabel')} placeholder={t('passkeys.settings.defaultName')} value={name} error={error} onChange={(event) => setName(event.target.value)} />
        <Button type="submit" variant="primary" disabled={busy} icon={<Fingerprint size={18} aria-hidden="true" />}>
          {busy ? t('passkeys.settings.adding') : t('passkeys.settings.add')}
        </Button>
      </form>
    </section>
  );
}
