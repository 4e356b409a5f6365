import { useCallback, useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import { loadModerationSettings, saveModerationSettings } from '../../../api/endpoints/realmSettings';
import { Button, classNames, settingsStyles } from '../../../ui';
import { formatBannedWords, parseBannedWords, parseSlowmode } from '../moderation/bannedWords';
import type { RealmSettingsSectionProps } from '../sectionProps';
import styles from '../sections.module.css';
import { useFlash } from '../useFlash';

const SAVED_FOR_MS = 3000;
const MAX_SLOWMODE_SECONDS = 3600;

interface Loaded {
  words: string;
  slowmode: string;
  /** Not edited here; sent back exactly as the realm gave it. */
  timeoutDefaults: unknown;
}

/** The word filter and the default slow mode of new channels. */
export function ModerationSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const wordsId = useId();
  const slowId = useId();
  const [state, setState] = useState<Loaded | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [saved, flashSaved] = useFlash(SAVED_FOR_MS);

  const load = useCallback(
    () =>
      loadModerationSettings(serverUrl).then(
        (raw) => {
          const words = Array.isArray(raw.banned_words) ? raw.banned_words.filter((word): word is string => typeof word === 'string') : [];
          setState({ words: formatBannedWords(words), slowmode: String(typeof raw.default_slowmode === 'number' ? raw.default_slowmode : 0), timeoutDefaults: raw.timeout_defaults });
          setLoadError(null);
        },
        () => setLoadError(t('realmAdmin.moderation.loadFailed')),
      ),
    [serverUrl, t],
  );

  useEffect(() => {
    void load();
  }, [load]);

  if (loadError) return <p className={settingsStyles.error} role="alert">{loadError}</p>;
  if (!state) return <p className={settingsStyles.hint}>{t('app.loading')}</p>;

  const save = async (event: React.FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setSaveError(null);
    try {
      const body: Record<string, unknown> = { banned_words: parseBannedWords(state.words), default_slowmode: parseSlowmode(state.slowmode) };
      if (state.timeoutDefaults !== undefined) body.timeout_defaults = state.timeoutDefaults;
      await saveModerationSettings(serverUrl, body);
      // The realm cleans the list (trims, drops repeats): the reload shows what it kept.
      await load();
      flashSaved(t('realmAdmin.moderation.saved'));
    } catch (thrown) {
      setSaveError(errorText(thrown, t('realmAdmin.moderation.saveFailed')));
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className={settingsStyles.section} noValidate onSubmit={(event) => void save(event)}>
      <h3 className={settingsStyles.heading}>{t('realmAdmin.moderation.heading')}</h3>
      <div className={settingsStyles.field}>
        <label htmlFor={wordsId} className={settingsStyles.label}>{t('realmAdmin.moderation.bannedWords')}</label>
        <textarea
          id={wordsId}
          className={settingsStyles.textarea}
          rows={4}
          value={state.words}
          aria-describedby={`${wordsId}-hint`}
          onChange={(event) => setState({ ...state, words: event.target.value })}
        />
        <p id={`${wordsId}-hint`} className={settingsStyles.hint}>{t('realmAdmin.moderation.bannedWordsHint')}</p>
      </div>
      <div className={settingsStyles.field}>
        <label htmlFor={slowId} className={settingsStyles.label}>{t('realmAdmin.moderation.slowmode')}</label>
        <input
          id={slowId}
          className={settingsStyles.input}
          type="number"
          inputMode="numeric"
          min={0}
          max={MAX_SLOWMODE_SECONDS}
          value={state.slowmode}
          aria-describedby={`${slowId}-hint`}
          onChange={(event) => setState({ ...state, slowmode: event.target.value })}
        />
        <p id={`${slowId}-hint`} className={settingsStyles.hint}>{t('realmAdmin.moderation.slowmodeHint')}</p>
      </div>
      {saveError && <p className={settingsStyles.error} role="alert">{saveError}</p>}
      {saved && <p className={settingsStyles.success} role="status">{saved}</p>}
      <div className={classNames(settingsStyles.buttons, styles.actions)}>
        <Button type="submit" variant="primary" aria-disabled={saving}>{saving ? t('realmAdmin.moderation.saving') : t('realmAdmin.moderation.save')}</Button>
      </div>
    </form>
  );
}
