import { Plus } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../api/httpClient';
import { Button, settingsStyles } from '../../ui';
import type { RealmSettingsSectionProps } from '../realmAdmin';
import { BotCard } from './BotCard';
import { CreateBotForm } from './CreateBotForm';
import { TokenNotice } from './TokenNotice';
import { useAdminBots } from './useAdminBots';

/** "Bots": the realm's bots, their profiles and scopes, tokens and plugin approval. */
export function BotsSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const { bots, failed, reload, replace } = useAdminBots();
  const [creating, setCreating] = useState(false);
  const [token, setToken] = useState<{ name: string; token: string } | null>(null);

  return (
    <div className={settingsStyles.section}>
      <div className={settingsStyles.header}>
        <p className={settingsStyles.note}>{t('bots.admin.intro')}</p>
        {!creating && (
          <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={() => setCreating(true)}>
            {t('bots.admin.create')}
          </Button>
        )}
      </div>
      {token && <TokenNotice name={token.name} token={token.token} onDone={() => setToken(null)} />}
      {creating && (
        <CreateBotForm
          onCancel={() => setCreating(false)}
          onCreated={(name, created) => {
            setCreating(false);
            if (created) setToken({ name, token: created });
            void reload();
          }}
        />
      )}
      {failed !== null && <p role="alert" className={settingsStyles.error}>{errorText(failed, t('bots.admin.errors.load'))}</p>}
      {bots !== null && bots.length === 0 && <p className={settingsStyles.hint}>{t('bots.admin.empty')}</p>}
      {bots !== null && bots.length > 0 && (
        <ul className={settingsStyles.list} aria-label={t('bots.admin.list')}>
          {bots.map((bot) => (
            <BotCard
              key={bot.id}
              serverUrl={serverUrl}
              bot={bot}
              onChanged={replace}
              onRemoved={() => void reload()}
              onToken={(created) => setToken({ name: bot.displayName ?? bot.username, token: created })}
            />
          ))}
        </ul>
      )}
    </div>
  );
}
