import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, TextField, settingsStyles } from '../../ui';
import type { AdminBot } from './botAdminModel';
import styles from './BotsAdmin.module.css';
import type { ConsentScope } from './consentModel';
import { ScopeChoices } from './ScopeChoices';

interface BotProfileFormProps {
  bot: AdminBot;
  busy: boolean;
  onSaveProfile: (profile: { displayName: string; bio: string }) => void;
  onSaveScopes: (scopes: ConsentScope[]) => void;
  onUpload: (kind: 'avatar' | 'banner', file: File | undefined) => void;
}

/** A bot's profile, the scopes it asks for, and its pictures. */
export function BotProfileForm({ bot, busy, onSaveProfile, onSaveScopes, onUpload }: BotProfileFormProps) {
  const { t } = useTranslation();
  const [displayName, setDisplayName] = useState(bot.displayName ?? '');
  const [bio, setBio] = useState(bot.bio ?? '');
  const [scopes, setScopes] = useState<ConsentScope[]>(bot.requestedScopes);
  return (
    <div className={styles.edit}>
      <form
        className={styles.form}
        onSubmit={(event) => {
          event.preventDefault();
          onSaveProfile({ displayName: displayName.trim(), bio });
        }}
      >
        <TextField label={t('bots.admin.displayName')} value={displayName} maxLength={32} onChange={(event) => setDisplayName(event.target.value)} />
        <label className={settingsStyles.field}>
          <span className={settingsStyles.label}>{t('bots.admin.bio')}</span>
          <textarea className={settingsStyles.textarea} value={bio} maxLength={500} rows={3} onChange={(event) => setBio(event.target.value)} />
        </label>
        <div className={settingsStyles.row}>
          <Button type="submit" size="small" variant="primary" disabled={busy}>
            {t('bots.admin.saveProfile')}
          </Button>
        </div>
      </form>
      <div className={styles.form}>
        <ScopeChoices legend={t('bots.admin.requestedScopes')} value={scopes} onChange={setScopes} />
        <div className={settingsStyles.row}>
          <Button size="small" disabled={busy} onClick={() => onSaveScopes(scopes)}>
            {t('bots.admin.saveScopes')}
          </Button>
        </div>
        <div className={settingsStyles.row}>
          {(['avatar', 'banner'] as const).map((kind) => (
            <label key={kind} className={styles.fileButton}>
              {t(`bots.admin.${kind}`)}
              <input
                type="file"
                accept="image/*"
                className="visually-hidden"
                disabled={busy}
                onChange={(event) => {
                  onUpload(kind, event.target.files?.[0]);
                  event.target.value = '';
                }}
              />
            </label>
          ))}
        </div>
      </div>
    </div>
  );
}
