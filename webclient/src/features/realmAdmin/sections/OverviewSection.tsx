import { useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import { loadRealmSettings, loadServerVersion, saveRealmSettings } from '../../../api/endpoints/realmSettings';
import { applyServerInfo } from '../../../session/servers/applyServerInfo';
import { shownRealmUrl } from '../../../session/live/realtimeHost';
import { Button, TextField, classNames, settingsStyles } from '../../../ui';
import { BrandingImage } from '../overview/BrandingImage';
import { NumberField } from '../overview/NumberField';
import { ServerVersion } from '../overview/ServerVersion';
import { formFromSettings, numberBounds, settingsFromForm, type NumberFieldKey, type RealmSettingsForm } from '../overview/settingsForm';
import type { RealmSettingsSectionProps } from '../sectionProps';
import styles from '../sections.module.css';
import { useFlash } from '../useFlash';

const SAVED_FOR_MS = 3000;
const LIMIT_FIELDS: readonly { key: NumberFieldKey; hintKey: string }[] = [
  { key: 'mediaMaxMb', hintKey: 'mediaHint' },
  { key: 'theaterUploadMaxMb', hintKey: 'theaterHint' },
  { key: 'maxPins', hintKey: 'maxPinsHint' },
  { key: 'avatarMaxMb', hintKey: 'avatarHint' },
  { key: 'maxEmotes', hintKey: 'expressionHint' },
  { key: 'maxAnimatedEmotes', hintKey: 'expressionHint' },
  { key: 'maxStickers', hintKey: 'expressionHint' },
  { key: 'maxAnimatedStickers', hintKey: 'expressionHint' },
];

/** The realm's name, description, registration, mention alias, limits, icon and banner. */
export function OverviewSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const descriptionId = useId();
  const [form, setForm] = useState<RealmSettingsForm | null>(null);
  const [version, setVersion] = useState<Record<string, unknown> | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [saved, flashSaved] = useFlash(SAVED_FOR_MS);

  useEffect(() => {
    let live = true;
    loadRealmSettings(serverUrl)
      .then((raw) => live && setForm(formFromSettings(raw)))
      .catch(() => live && setLoadError(t('realmAdmin.overview.loadFailed')));
    loadServerVersion(serverUrl)
      .then((info) => live && setVersion(info))
      .catch((thrown: unknown) => console.warn('server version unavailable', thrown));
    return () => {
      live = false;
    };
  }, [serverUrl, t]);

  if (loadError) return <p className={settingsStyles.error} role="alert">{loadError}</p>;
  if (!form) return <p className={settingsStyles.hint}>{t('app.loading')}</p>;

  const update = (change: Partial<RealmSettingsForm>) => setForm((current) => (current ? { ...current, ...change } : current));
  const imageChanged = (key: 'serverIcon' | 'serverBanner') => (path: string | null) => {
    update({ [key]: path });
    applyServerInfo(serverUrl, { [key]: path }, shownRealmUrl());
  };

  const save = async (event: React.FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setSaveError(null);
    try {
      const answer = await saveRealmSettings(serverUrl, settingsFromForm(form));
      setForm(formFromSettings(answer));
      applyServerInfo(serverUrl, { name: answer.name, description: answer.description, mentionAlias: answer.mentionAlias, registrationOpen: answer.registrationOpen }, shownRealmUrl());
      flashSaved(t('realmAdmin.overview.saved'));
    } catch (thrown) {
      setSaveError(errorText(thrown, t('realmAdmin.overview.saveFailed')));
    } finally {
      setSaving(false);
    }
  };

  const hint = (key: string) =>
    key === 'mediaHint' && form.mediaRemoveLimits ? t('realmAdmin.overview.mediaHintUnlimited') : t(`realmAdmin.overview.${key}`, { max: form.theaterUploadHardMaxMb });

  return (
    <form className={settingsStyles.section} noValidate onSubmit={(event) => void save(event)}>
      <h3 className={settingsStyles.heading}>{t('realmAdmin.overview.heading')}</h3>
      <TextField label={t('realmAdmin.overview.name')} hint={t('realmAdmin.overview.nameHint')} value={form.name} maxLength={50} onChange={(event) => update({ name: event.target.value })} />
      <div className={settingsStyles.field}>
        <label htmlFor={descriptionId} className={settingsStyles.label}>{t('realmAdmin.overview.description')}</label>
        <textarea
          id={descriptionId}
          className={settingsStyles.textarea}
          rows={3}
          maxLength={200}
          value={form.description}
          aria-describedby={`${descriptionId}-hint`}
          onChange={(event) => update({ description: event.target.value })}
        />
        <p id={`${descriptionId}-hint`} className={settingsStyles.hint}>{t('realmAdmin.overview.descriptionHint')}</p>
      </div>
      <label className={settingsStyles.check}>
        <input type="checkbox" role="switch" checked={form.registrationOpen} onChange={(event) => update({ registrationOpen: event.target.checked })} />
        {t('realmAdmin.overview.registrationOpen')}
      </label>
      <TextField label={t('realmAdmin.overview.mentionAlias')} hint={t('realmAdmin.overview.mentionAliasHint')} value={form.mentionAlias} maxLength={20} onChange={(event) => update({ mentionAlias: event.target.value })} />
      <h4 className={styles.subheading}>{t('realmAdmin.overview.branding')}</h4>
      <div className={settingsStyles.row}>
        <BrandingImage serverUrl={serverUrl} kind="icon" path={form.serverIcon} onChange={imageChanged('serverIcon')} />
        <BrandingImage serverUrl={serverUrl} kind="banner" path={form.serverBanner} onChange={imageChanged('serverBanner')} />
      </div>
      <h4 className={styles.subheading}>{t('realmAdmin.overview.ownerSettings')}</h4>
      <div className={styles.grid}>
        {LIMIT_FIELDS.map(({ key, hintKey }) => {
          const bounds = numberBounds(key, form);
          return <NumberField key={key} label={t(`realmAdmin.overview.${key}`)} hint={hint(hintKey)} value={form[key]} min={bounds.min} max={bounds.max} onChange={(value) => update({ [key]: value })} />;
        })}
      </div>
      {saveError && <p className={settingsStyles.error} role="alert">{saveError}</p>}
      {saved && <p className={settingsStyles.success} role="status">{saved}</p>}
      <div className={classNames(settingsStyles.buttons, styles.actions)}>
        <Button type="submit" variant="primary" aria-disabled={saving}>{saving ? t('realmAdmin.overview.saving') : t('realmAdmin.overview.save')}</Button>
      </div>
      <ServerVersion info={version} />
    </form>
  );
}
