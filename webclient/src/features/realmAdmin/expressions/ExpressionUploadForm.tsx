import { useId, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { uploadExpression } from '../../../api/endpoints/realmFeatures';
import { errorText } from '../../../api/httpClient';
import { Button, TextField, classNames, settingsStyles } from '../../../ui';
import { EXPRESSION_TYPES, isEmoteType, type ExpressionType } from './expressionTypes';
import styles from './Expressions.module.css';
import { failureSummary, NAME_MAX_LENGTH, nameFromFile, planUploads, uploadInTurn } from './uploadPlan';

const ACCEPTED = 'image/png,image/apng,image/gif,image/jpeg,image/webp';

/** The realm reads the fields that come before the file, so the name goes first. */
function expressionForm(name: string, file: File): FormData {
  const form = new FormData();
  if (name !== '') form.append('name', name);
  form.append('file', file);
  return form;
}

/** The upload form: one file with the form's name, or several, each with a name of its own. */
export function ExpressionUploadForm({ onUploaded }: { onUploaded: () => Promise<void> }) {
  const { t } = useTranslation();
  const typeId = useId();
  const filesId = useId();
  const fileInput = useRef<HTMLInputElement>(null);
  const [name, setName] = useState('');
  const [type, setType] = useState<ExpressionType>('emotes');
  const [files, setFiles] = useState<File[]>([]);
  const [perFileNames, setPerFileNames] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const several = files.length > 1;

  const chooseFiles = (chosen: File[]) => {
    setFiles(chosen);
    setPerFileNames(chosen.map((file) => nameFromFile(file.name)));
    setError(null);
  };

  const submit = async (event: React.FormEvent) => {
    event.preventDefault();
    const plan = planUploads(files, name, perFileNames);
    if (!plan.ok) {
      setError(t(plan.problem === 'noFiles' ? 'realmAdmin.expressions.noFiles' : 'realmAdmin.expressions.nameRequired'));
      return;
    }
    setBusy(true);
    setError(null);
    const failures = await uploadInTurn(
      plan.uploads,
      async (upload) => void (await uploadExpression(type, expressionForm(upload.name, upload.file))),
      (thrown) => errorText(thrown, t('realmAdmin.expressions.uploadFailed')),
    );
    await onUploaded();
    setBusy(false);
    if (failures.length > 0) {
      setError(failureSummary(failures));
      return;
    }
    setName('');
    chooseFiles([]);
    if (fileInput.current) fileInput.current.value = '';
  };

  const buttonText = !busy ? t('realmAdmin.expressions.upload') : several ? t('realmAdmin.expressions.uploadingCount', { count: files.length }) : t('realmAdmin.expressions.uploading');

  return (
    <form className={settingsStyles.card} onSubmit={(event) => void submit(event)} aria-label={t('realmAdmin.expressions.uploadHeading')} noValidate>
      <div className={styles.row}>
        <TextField
          label={t('realmAdmin.expressions.name')}
          value={several ? '' : name}
          maxLength={NAME_MAX_LENGTH}
          disabled={several || busy}
          hint={several ? t('realmAdmin.expressions.nameHint') : undefined}
          onChange={(event) => setName(event.target.value)}
        />
        <div className={settingsStyles.field}>
          <label htmlFor={typeId} className={settingsStyles.label}>{t('realmAdmin.expressions.type')}</label>
          <select id={typeId} className={classNames(settingsStyles.control, styles.control)} value={type} disabled={busy} onChange={(event) => setType(event.target.value as ExpressionType)}>
            {EXPRESSION_TYPES.map((entry) => (
              <option key={entry.type} value={entry.type}>{t(`realmAdmin.expressions.labels.${entry.type}`)}</option>
            ))}
          </select>
        </div>
      </div>
      <div className={settingsStyles.field}>
        <label htmlFor={filesId} className={settingsStyles.label}>{t('realmAdmin.expressions.files')}</label>
        <input
          ref={fileInput}
          id={filesId}
          className={styles.file}
          type="file"
          multiple
          accept={ACCEPTED}
          disabled={busy}
          onChange={(event) => chooseFiles(Array.from(event.target.files ?? []))}
        />
      </div>
      {several && (
        <div className={styles.perFile}>
          {files.map((file, index) => (
            <TextField
              key={`${file.name}-${index}`}
              label={t('realmAdmin.expressions.nameFor', { file: file.name })}
              value={perFileNames[index] ?? ''}
              maxLength={NAME_MAX_LENGTH}
              disabled={busy}
              onChange={(event) => setPerFileNames((current) => current.map((value, at) => (at === index ? event.target.value : value)))}
            />
          ))}
        </div>
      )}
      <ul className={styles.hints}>
        <li>{t(isEmoteType(type) ? 'realmAdmin.expressions.emoteHint' : 'realmAdmin.expressions.stickerHint')}</li>
        <li>{t('realmAdmin.expressions.animatedHint')}</li>
      </ul>
      {error && <p className={settingsStyles.error} role="alert">{error}</p>}
      <div className={settingsStyles.buttons}>
        <Button type="submit" variant="primary" disabled={busy}>{buttonText}</Button>
      </div>
    </form>
  );
}
