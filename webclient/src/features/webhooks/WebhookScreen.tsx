import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { createWebhook, deleteWebhook, listWebhooks, regenerateWebhookSecret, updateWebhook, type WebhookOwner } from '../../api/endpoints/channels';
import { errorText } from '../../api/httpClient';
import { Button, settingsStyles } from '../../ui';
import { SecretNotice } from './SecretNotice';
import { WebhookFormView } from './WebhookFormView';
import { WebhookItem, type WebhookAction } from './WebhookItem';
import { formFromWebhook, newWebhookForm, readSecretAnswer, readWebhook, readWebhooks, type Webhook, type WebhookMode, type WebhookOwnerKind } from './webhookModel';
import styles from './Webhooks.module.css';

export interface WebhookScreenProps {
  owner: { kind: WebhookOwnerKind; id: string };
}

type Loaded = { hooks: Webhook[] } | { failed: unknown };
const load = (owner: WebhookOwner): Promise<Loaded> =>
  listWebhooks(owner).then(
    (answer) => ({ hooks: readWebhooks(answer) }),
    (failed: unknown) => ({ failed }),
  );

const ACTION_ERRORS: Record<WebhookAction, string> = { toggle: 'update', resetIpLock: 'resetIpLock', regenerate: 'regenerate', delete: 'delete' };

/** The webhooks of one channel or category, one mode at a time. */
export function WebhookScreen({ owner }: WebhookScreenProps) {
  const { t } = useTranslation();
  const [mode, setMode] = useState<WebhookMode>('simple');
  const [hooks, setHooks] = useState<Webhook[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [editing, setEditing] = useState<Webhook | 'new' | null>(null);
  const [formError, setFormError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [secret, setSecret] = useState<ReturnType<typeof readSecretAnswer> | null>(null);

  const apply = useCallback(
    (loaded: Loaded) => {
      if ('hooks' in loaded) {
        setHooks(loaded.hooks);
        setError(null);
      } else setError(errorText(loaded.failed, t('webhooks.errors.load')));
    },
    [t],
  );
  useEffect(() => {
    let live = true;
    void load(owner).then((loaded) => live && apply(loaded));
    return () => {
      live = false;
    };
  }, [owner, apply]);
  const reload = () => load(owner).then(apply);

  const replace = (answer: unknown) => {
    const updated = readWebhook((answer as { webhook?: unknown } | null)?.webhook);
    if (updated) setHooks((current) => (current ?? []).map((hook) => (hook.id === updated.id ? updated : hook)));
  };

  const save = async (body: Record<string, unknown>) => {
    setBusy(true);
    setFormError(null);
    try {
      if (editing === 'new') {
        const answer = await createWebhook(owner, body);
        setSecret(readSecretAnswer(answer));
        void reload();
      } else if (editing) replace(await updateWebhook(owner, editing.id, body));
      setEditing(null);
    } catch (thrown) {
      setFormError(errorText(thrown, t('webhooks.errors.save')));
    } finally {
      setBusy(false);
    }
  };

  const act = async (hook: Webhook, action: WebhookAction, enabled?: boolean) => {
    setBusy(true);
    setError(null);
    try {
      if (action === 'toggle') replace(await updateWebhook(owner, hook.id, { enabled }));
      else if (action === 'resetIpLock') replace(await updateWebhook(owner, hook.id, { resetIpLock: true }));
      else if (action === 'regenerate') {
        const answer = await regenerateWebhookSecret(owner, hook.id);
        setSecret(readSecretAnswer(answer));
        replace(answer);
      } else {
        await deleteWebhook(owner, hook.id);
        setHooks((current) => (current ?? []).filter((entry) => entry.id !== hook.id));
      }
    } catch (thrown) {
      setError(errorText(thrown, t(`webhooks.errors.${ACTION_ERRORS[action]}`)));
    } finally {
      setBusy(false);
    }
  };

  const shown = (hooks ?? []).filter((hook) => hook.authMode === mode);
  return (
    <div className={settingsStyles.section}>
      <div className={styles.modes} role="group" aria-label={t('webhooks.mode')}>
        {(['simple', 'secured'] as const).map((entry) => (
          <button
            key={entry}
            type="button"
            className={styles.modeButton}
            aria-pressed={mode === entry}
            onClick={() => {
              setMode(entry);
              setEditing(null);
            }}
          >
            {t(`webhooks.modes.${entry}`)}
          </button>
        ))}
      </div>
      <p className={settingsStyles.hint}>{t(`webhooks.modeHints.${mode}`)}</p>
      {secret && <SecretNotice name={secret.name} inboundUrl={secret.inboundUrl} secret={secret.secret} onDone={() => setSecret(null)} />}
      {error && <p role="alert" className={settingsStyles.error}>{error}</p>}
      {editing ? (
        <WebhookFormView
          key={editing === 'new' ? `new-${mode}` : editing.id}
          title={editing === 'new' ? t('webhooks.newTitle') : t('webhooks.editTitle', { name: editing.name })}
          kind={owner.kind}
          initial={editing === 'new' ? newWebhookForm(mode) : formFromWebhook(editing, owner.kind)}
          saving={busy}
          error={formError}
          onCancel={() => setEditing(null)}
          onSave={(body) => void save(body)}
        />
      ) : (
        <div>
          <Button variant="primary" icon={<Plus size={16} aria-hidden="true" />} onClick={() => (setFormError(null), setEditing('new'))}>
            {t('webhooks.create')}
          </Button>
        </div>
      )}
      {hooks !== null && shown.length === 0 && <p className={settingsStyles.hint}>{t('webhooks.empty')}</p>}
      {shown.length > 0 && (
        <ul className={settingsStyles.list} aria-label={t('webhooks.list')}>
          {shown.map((hook) => (
            <WebhookItem key={hook.id} hook={hook} busy={busy} onEdit={() => (setFormError(null), setEditing(hook))} onAction={(action, enabled) => void act(hook, action, enabled)} />
          ))}
        </ul>
      )}
    </div>
  );
}
