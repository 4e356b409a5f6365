import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { uploadBotImage } from '../../api/endpoints/bots';
import { deleteBot, installBot, regenerateBotToken, updateBot, updateBotProfile } from '../../api/endpoints/realmFeatures';
import { errorText } from '../../api/httpClient';
import { Button, settingsStyles } from '../../ui';
import { BotAvatar } from './BotAvatar';
import { awaitsApproval, readAdminBot, tokenOf, type AdminBot } from './botAdminModel';
import styles from './BotsAdmin.module.css';
import { BotProfileForm } from './BotProfileForm';

interface BotCardProps {
  serverUrl: string;
  bot: AdminBot;
  onChanged: (bot: AdminBot) => void;
  onRemoved: () => void;
  onToken: (token: string) => void;
}

type ErrorKey = 'update' | 'delete' | 'upload' | 'regenerate' | 'approve';

/** One bot of the list: its state, its switch and what can be done with it. */
export function BotCard({ serverUrl, bot, onChanged, onRemoved, onToken }: BotCardProps) {
  const { t } = useTranslation();
  const [editing, setEditing] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const name = bot.displayName ?? bot.username;
  const plugin = bot.kind === 'plugin';

  /** Runs one request; the bot it answers with replaces the shown one. */
  const run = async (key: ErrorKey, request: () => Promise<unknown>, after?: (answer: unknown) => void) => {
    setBusy(true);
    setError(null);
    try {
      const answer = await request();
      const updated = readAdminBot((answer as { bot?: unknown } | null)?.bot);
      if (updated) onChanged(updated);
      after?.(answer);
      return true;
    } catch (thrown) {
      setError(errorText(thrown, t(`bots.admin.errors.${key}`)));
      return false;
    } finally {
      setBusy(false);
    }
  };

  const upload = (kind: 'avatar' | 'banner', file: File | undefined) => {
    if (!file) return;
    const form = new FormData();
    form.append(kind, file);
    void run('upload', () => uploadBotImage(bot.id, kind, form));
  };

  const status = bot.pluginStatus && plugin ? t(`bots.admin.status.${bot.pluginStatus}`, { defaultValue: bot.pluginStatus }) : null;
  return (
    <li className={settingsStyles.card} aria-label={name}>
      <div className={styles.botHead}>
        <BotAvatar serverUrl={serverUrl} avatar={bot.avatar} name={name} />
        <div className={styles.botName}>
          <strong>{name}</strong>
          <span className={settingsStyles.hint}>
            @{bot.username}
            {plugin && ` · ${t('bots.admin.plugin')}`}
            {status && ` · ${status}`}
            {!plugin && bot.hasToken && ` · ${t('bots.admin.hasToken')}`}
          </span>
          {bot.commands.length > 0 && <span className={settingsStyles.hint}>{t('bots.admin.commands', { list: bot.commands.map((command) => `/${command}`).join(', ') })}</span>}
        </div>
        <label className={settingsStyles.check}>
          <input
            type="checkbox"
            role="switch"
            checked={bot.enabled}
            disabled={busy}
            onChange={(event) => void run('update', () => updateBot(bot.id, { enabled: event.target.checked }))}
          />
          {t('bots.admin.enabled')}
        </label>
      </div>
      <div className={settingsStyles.row}>
        {awaitsApproval(bot) && (
          <Button size="small" variant="primary" disabled={busy} onClick={() => void run('approve', () => installBot(bot.id))}>
            {t('bots.admin.approve')}
          </Button>
        )}
        <Button size="small" aria-expanded={editing} onClick={() => setEditing(!editing)}>
          {t('bots.admin.edit')}
        </Button>
        {!plugin && (
          <Button size="small" disabled={busy} onClick={() => void run('regenerate', () => regenerateBotToken(bot.id), (answer) => tokenOf(answer) && onToken(tokenOf(answer)!))}>
            {t('bots.admin.regenerate')}
          </Button>
        )}
        {!plugin && !confirmDelete && (
          <Button size="small" variant="danger" disabled={busy} onClick={() => setConfirmDelete(true)}>
            {t('bots.admin.delete')}
          </Button>
        )}
      </div>
      {confirmDelete && (
        <div className={settingsStyles.confirm} role="group" aria-label={t('bots.admin.deleteTitle', { name })}>
          <p className={settingsStyles.note}>
            <strong>{t('bots.admin.deleteTitle', { name })}</strong> {t('bots.admin.deleteBody')}
          </p>
          <div className={settingsStyles.row}>
            <Button size="small" onClick={() => setConfirmDelete(false)}>
              {t('bots.admin.cancel')}
            </Button>
            <Button
              size="small"
              variant="danger"
              disabled={busy}
              onClick={() => void run('delete', () => deleteBot(bot.id)).then((ok) => ok && onRemoved())}
            >
              {t('bots.admin.delete')}
            </Button>
          </div>
        </div>
      )}
      {editing && (
        <BotProfileForm
          bot={bot}
          busy={busy}
          onSaveProfile={(profile) => void run('update', () => updateBotProfile(bot.id, profile))}
          onSaveScopes={(requestedScopes) => void run('update', () => updateBot(bot.id, { requestedScopes }))}
          onUpload={upload}
        />
      )}
      {error && <p role="alert" className={settingsStyles.error}>{error}</p>}
    </li>
  );
}
