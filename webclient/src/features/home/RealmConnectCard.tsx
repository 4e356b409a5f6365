import { Link2, Server } from 'lucide-react';
import { useId, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { connectToRealm } from '../../session/sessionEntry';
import { Button, TextField } from '../../ui';
import { classNames } from '../../ui/classNames';
import styles from './EntryChoices.module.css';

export function RealmConnectCard() {
  const { t } = useTranslation();
  const titleId = useId();
  const [url, setUrl] = useState('');
  const [error, setError] = useState<string | null>(null);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const result = connectToRealm(url);
    if (!result.ok) {
      setError(t('home.realm.invalid'));
      return;
    }
    setError(null);
  };

  return (
    <section className={styles.card} aria-labelledby={titleId}>
      <div className={styles.cardHeader}>
        <span className={classNames(styles.cardIcon, styles.cardIconQuiet)} aria-hidden="true"><Server size={20} /></span>
        <div>
          <h2 id={titleId} className={styles.cardTitle}>{t('home.realm.title')}</h2>
          <p className={styles.cardBody}>{t('home.realm.body')}</p>
        </div>
      </div>
      <form className={styles.form} onSubmit={submit} noValidate>
        <TextField
          label={t('home.realm.label')}
          type="url"
          inputMode="url"
          autoComplete="url"
          spellCheck={false}
          placeholder={t('home.realm.placeholder')}
          value={url}
          error={error}
          leadingIcon={<Link2 size={18} />}
          onChange={(event) => setUrl(event.target.value)}
        />
        <Button type="submit" variant="primary" className={styles.formButton}>{t('home.realm.connect')}</Button>
      </form>
    </section>
  );
}
