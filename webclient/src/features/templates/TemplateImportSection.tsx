import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText, httpFailure } from '../../api/httpClient';
import { fetchTemplate, importTemplate } from '../../api/endpoints/administration';
import { Button, TextField, classNames, settingsStyles } from '../../ui';
import type { RealmSettingsSectionProps } from '../realmAdmin';
import { checkTemplate, previewLines, type TemplateCheck } from './check/templateCheck';
import { ImportConfirmDialog } from './ImportConfirmDialog';
import styles from './TemplateImport.module.css';

const SUCCESS_SHOWN_MS = 5_000;

const messageOf = (thrown: unknown): string | null => (thrown instanceof Error && thrown.message ? thrown.message : null);

/** What a realm made before its import stopped, as it reports it; null when it reports nothing. */
function createdBeforeStop(thrown: unknown): { roles: number; categories: number; channels: number } | null {
  const created = httpFailure(thrown)?.body?.created;
  if (typeof created !== 'object' || created === null) return null;
  const count = (value: unknown) => (Array.isArray(value) ? value.length : 0);
  const record = created as Record<string, unknown>;
  return { roles: count(record.roles), categories: count(record.categories), channels: count(record.channels) };
}

/** "Import Discord Template": fetch or paste a template, check it, preview it, confirm, import. */
export function TemplateImportSection(_props: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const [url, setUrl] = useState('');
  const [text, setText] = useState('');
  const [fetching, setFetching] = useState(false);
  const [fetchError, setFetchError] = useState<string | null>(null);
  const [check, setCheck] = useState<TemplateCheck | null>(null);
  const [importError, setImportError] = useState<string | null>(null);
  const [success, setSuccess] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [importing, setImporting] = useState(false);

  const runCheck = (value: string) => setCheck(checkTemplate(value, (key, values) => t(key, values)));

  const onFetch = async () => {
    setFetchError(null);
    if (!url.trim()) {
      setFetchError(t('templates.method1.blank'));
      return;
    }
    setFetching(true);
    try {
      const answer = await fetchTemplate({ url: url.trim() });
      const pretty = JSON.stringify(answer?.template ?? null, null, 2);
      setText(pretty);
      runCheck(pretty);
    } catch (thrown) {
      setFetchError(`${errorText(thrown, messageOf(thrown) ?? t('templates.method1.failed'))}${t('templates.method1.tryRaw')}`);
    } finally {
      setFetching(false);
    }
  };

  const onImportPressed = () => {
    setImportError(null);
    if (!text.trim()) {
      setImportError(t('templates.import.empty'));
      return;
    }
    setConfirming(true);
  };

  const onConfirmed = async (factor: { verificationToken: string } | { totp: string }) => {
    setConfirming(false);
    setImporting(true);
    setImportError(null);
    try {
      // What the realm gets is the text as it stands, not the preview drawn from it.
      await importTemplate({ template: JSON.parse(text), ...factor });
      setText('');
      setCheck(null);
      setSuccess(true);
      window.setTimeout(() => setSuccess(false), SUCCESS_SHOWN_MS);
    } catch (thrown) {
      const created = createdBeforeStop(thrown);
      const message = errorText(thrown, messageOf(thrown) ?? t('templates.import.failed'));
      setImportError(created ? `${message} ${t('templates.import.halfway', created)}` : message);
    } finally {
      setImporting(false);
    }
  };

  return (
    <div className={settingsStyles.section}>
      <div>
        <h3 className={settingsStyles.heading}>{t('templates.title')}</h3>
        <p className={settingsStyles.note}>{t('templates.intro')}</p>
      </div>
      {success && <p className={settingsStyles.success} role="status">{t('templates.import.success')}</p>}

      <section className={settingsStyles.card} aria-labelledby="template-method-1">
        <h4 id="template-method-1" className={settingsStyles.subheading}>{t('templates.method1.title')}</h4>
        <div className={styles.row}>
          <TextField label={t('templates.method1.label')} placeholder={t('templates.method1.placeholder')} value={url} onChange={(event) => setUrl(event.target.value)} />
          <Button variant="primary" disabled={fetching || !url.trim()} onClick={() => void onFetch()}>
            {fetching ? t('templates.method1.fetching') : t('templates.method1.fetch')}
          </Button>
        </div>
        {fetchError && <p className={settingsStyles.error} role="alert">{fetchError}</p>}
      </section>

      <section className={settingsStyles.card} aria-labelledby="template-method-2">
        <h4 id="template-method-2" className={settingsStyles.subheading}>{t('templates.method2.title')}</h4>
        <p className={settingsStyles.note}>{t('templates.method2.lead')}</p>
        <ol className={styles.steps}>
          <li>{t('templates.method2.step1')}</li>
          <li>{t('templates.method2.step2')}</li>
          <li>{t('templates.method2.step3')}</li>
          <li>{t('templates.method2.step4')}</li>
        </ol>
        <label className={settingsStyles.label} htmlFor="template-json">{t('templates.method2.label')}</label>
        <textarea
          id="template-json"
          className={classNames(settingsStyles.source, styles.textarea)}
          spellCheck={false}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            setCheck(null);
          }}
        />
        <div className={styles.row}>
          <Button onClick={() => runCheck(text)}>{t('templates.method2.validate')}</Button>
        </div>
      </section>

      {check && !check.ok && (
        <div className={settingsStyles.error} role="alert">
          <p className={styles.errorTitle}>{t('templates.check.errorsHeading')}</p>
          {check.error}
        </div>
      )}

      {check?.ok && (
        <section className={settingsStyles.card} aria-labelledby="template-preview">
          <h4 id="template-preview" className={settingsStyles.subheading}>{t('templates.preview.heading')}</h4>
          <pre className={styles.preview}>{previewLines(check.preview, (key, values) => t(key, values)).join('\n')}</pre>
          {check.preview.warnings.length > 0 && (
            <div>
              <p className={settingsStyles.label}>{t('templates.warnings.heading')}</p>
              <ul className={styles.warnings}>
                {check.preview.warnings.map((warning) => (
                  <li key={warning}>{warning}</li>
                ))}
              </ul>
            </div>
          )}
          <div className={styles.row}>
            <Button variant="danger" disabled={importing} onClick={onImportPressed}>
              {importing ? t('templates.import.importing') : t('templates.import.button')}
            </Button>
          </div>
        </section>
      )}
      {importError && <p className={settingsStyles.error} role="alert">{importError}</p>}

      {confirming && <ImportConfirmDialog onCancel={() => setConfirming(false)} onConfirm={(factor) => void onConfirmed(factor)} />}
    </div>
  );
}
