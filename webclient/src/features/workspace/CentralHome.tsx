import { Link2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { addServer } from '../../session/servers/joinRealm';
import { switchServer } from '../../session/servers/switchServer';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { Avatar, Button, TextField } from '../../ui';
import styles from './Workspace.module.css';

/** A central account with no realm open: join one by address, or pick one already joined. */
export function CentralHome() {
  const { t } = useTranslation();
  const user = useAuthStore((state) => state.user);
  const servers = useServerStore((state) => state.servers);
  const [url, setUrl] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (url.trim() === '') return;
    setBusy(true);
    const result = await addServer(url);
    setBusy(false);
    if (result.ok) setUrl('');
    else setError(result.error);
  };

  return (
    <main className={styles.home}>
      <div className={styles.homeInner}>
        <h1 className={styles.welcomeTitle}>{t('workspace.centralHome.title', { name: user?.displayName || user?.username || '' })}</h1>
        <p className={styles.muted}>{t('workspace.centralHome.body')}</p>
        <form className={styles.joinForm} onSubmit={submit} noValidate>
          <TextField
            label={t('workspace.centralHome.urlLabel')}
            type="url"
            inputMode="url"
            spellCheck={false}
            placeholder="http://localhost:3000"
            value={url}
            error={error}
            leadingIcon={<Link2 size={18} />}
            onChange={(event) => {
              setUrl(event.target.value);
              setError(null);
            }}
          />
          <Button type="submit" variant="primary" disabled={busy || url.trim() === ''} style={{ minHeight: 44 }}>
            {t('workspace.centralHome.join')}
          </Button>
        </form>
        <h2 className={styles.sectionTitle}>{t('workspace.centralHome.yourServers')}</h2>
        {servers.length === 0 ? (
          <p className={styles.muted}>{t('workspace.centralHome.none')}</p>
        ) : (
          <ul className={styles.serverCards}>
            {servers.map((server) => (
              <li key={server.url}>
                <button type="button" className={styles.serverCard} title={server.name} onClick={() => void switchServer(server.url)}>
                  <Avatar name={server.name} src={server.icon} />
                  <span className={styles.serverCardName}>{server.name}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </main>
  );
}
