import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog, TextField } from '../../ui';
import { THREAD_NAME_MAX } from './threadModel';
import styles from './Threads.module.css';

export interface ThreadNameDialogProps {
  title: string;
  submitLabel: string;
  initialName: string;
  failedText: string;
  /** Resolves to the realm's error text (or the dialog's own) when it did not work, else null. */
  onSubmit: (name: string) => Promise<string | null>;
  onClose: () => void;
}

/** Asks for a thread's name; used to start a thread and to rename one. Enter submits. */
export function ThreadNameDialog({ title, submitLabel, initialName, failedText, onSubmit, onClose }: ThreadNameDialogProps) {
  const { t } = useTranslation();
  const [name, setName] = useState(initialName);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const input = useRef<HTMLInputElement>(null);

  // The dialog puts focus on its last button; the name is what the user came to type.
  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, []);

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    const trimmed = name.trim();
    if (!trimmed) {
      setError(t('threads.nameRequired'));
      return;
    }
    setBusy(true);
    setError(null);
    const failure = await onSubmit(trimmed);
    setBusy(false);
    if (failure === null) onClose();
    else setError(failure || failedText);
  };

  return (
    <Dialog
      open
      title={title}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('threads.cancel')}</Button>
          <Button variant="primary" disabled={busy} onClick={() => void submit()}>{submitLabel}</Button>
        </>
      }
    >
      <form className={styles.dialogForm} onSubmit={(event) => void submit(event)} noValidate>
        <TextField ref={input} label={t('threads.create.nameLabel')} value={name} maxLength={THREAD_NAME_MAX} error={error} onChange={(event) => setName(event.target.value)} />
      </form>
    </Dialog>
  );
}
