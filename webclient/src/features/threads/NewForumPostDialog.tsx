import { X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog, IconButton, TextField } from '../../ui';
import type { ModalControls } from '../featureArea';
import { THREAD_NAME_MAX } from './threadModel';
import { createForumPost } from './threadOperations';
import { uploadFile, type UploadedFile } from './uploads';
import styles from './Forum.module.css';

export interface NewForumPostDialogProps {
  channelId: string;
  channelName: string;
}

type Uploads = { ok: true; cover: UploadedFile | null; attachments: UploadedFile[] } | { ok: false; error: string };

/** "New Post": title, text, an optional cover image and attachments, each uploaded before the post is made. */
export default function NewForumPostDialog({ channelId, onClose }: NewForumPostDialogProps & ModalControls) {
  const { t } = useTranslation();
  const textId = useId();
  const [title, setTitle] = useState('');
  const [text, setText] = useState('');
  const [cover, setCover] = useState<File | null>(null);
  const [attachments, setAttachments] = useState<File[]>([]);
  const [titleError, setTitleError] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const titleInput = useRef<HTMLInputElement>(null);

  useEffect(() => titleInput.current?.focus(), []);

  const upload = async (file: File): Promise<UploadedFile | string> => {
    const result = await uploadFile(file, channelId);
    if (result.ok) return result.file;
    return result.tooLarge ? t('threads.newPost.uploadTooLarge') : (result.error ?? t('threads.newPost.uploadFailed'));
  };

  // Nothing is posted with a file missing: the first failed upload stops the post.
  const uploadAll = async (): Promise<Uploads> => {
    let uploadedCover: UploadedFile | null = null;
    if (cover) {
      const result = await upload(cover);
      if (typeof result === 'string') return { ok: false, error: `${cover.name}: ${result}` };
      uploadedCover = result;
    }
    const uploaded: UploadedFile[] = [];
    for (const file of attachments) {
      const result = await upload(file);
      if (typeof result === 'string') return { ok: false, error: `${file.name}: ${result}` };
      uploaded.push(result);
    }
    return { ok: true, cover: uploadedCover, attachments: uploaded };
  };

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (busy) return;
    const trimmedTitle = title.trim();
    setTitleError(trimmedTitle ? null : t('threads.newPost.titleRequired'));
    if (!trimmedTitle) return;
    setBusy(true);
    setError(null);
    const files = await uploadAll();
    if (!files.ok) {
      setBusy(false);
      setError(files.error);
      return;
    }
    const result = await createForumPost(channelId, trimmedTitle, text.trim(), files.cover?.url ?? null, files.attachments);
    setBusy(false);
    if (result.ok) onClose();
    else setError(result.error ?? t('threads.newPost.failed'));
  };

  return (
    <Dialog
      open
      title={t('threads.newPost.title')}
      onClose={onClose}
      actions={
        <>
          <Button variant="ghost" onClick={onClose}>{t('threads.cancel')}</Button>
          <Button variant="primary" disabled={busy} onClick={() => void submit()}>
            {busy ? t('threads.newPost.posting') : t('threads.newPost.submit')}
          </Button>
        </>
      }
    >
      <form className={styles.postForm} onSubmit={(event) => void submit(event)} noValidate>
        <TextField ref={titleInput} label={t('threads.newPost.titleLabel')} value={title} maxLength={THREAD_NAME_MAX} error={titleError} onChange={(event) => setTitle(event.target.value)} />
        <div className={styles.field}>
          <label htmlFor={textId} className={styles.label}>{t('threads.newPost.textLabel')}</label>
          <textarea id={textId} className={styles.textarea} rows={5} value={text} onChange={(event) => setText(event.target.value)} />
        </div>
        <FilePicker label={t('threads.newPost.coverLabel')} accept="image/*" files={cover ? [cover] : []} onAdd={(files) => setCover(files[0] ?? null)} onRemove={() => setCover(null)} />
        <FilePicker
          label={t('threads.newPost.attachmentsLabel')}
          multiple
          files={attachments}
          onAdd={(files) => setAttachments((current) => [...current, ...files])}
          onRemove={(index) => setAttachments((current) => current.filter((_, i) => i !== index))}
        />
        {error && <p className={styles.error} role="alert">{error}</p>}
      </form>
    </Dialog>
  );
}

interface FilePickerProps {
  label: string;
  accept?: string;
  multiple?: boolean;
  files: File[];
  onAdd: (files: File[]) => void;
  onRemove: (index: number) => void;
}

function FilePicker({ label, accept, multiple = false, files, onAdd, onRemove }: FilePickerProps) {
  const { t } = useTranslation();
  const id = useId();
  return (
    <div className={styles.field}>
      <label htmlFor={id} className={styles.label}>{label}</label>
      <input
        id={id}
        type="file"
        className={styles.fileInput}
        accept={accept}
        multiple={multiple}
        onChange={(event) => {
          onAdd(Array.from(event.target.files ?? []));
          // The same file can be chosen again after it was removed.
          event.target.value = '';
        }}
      />
      {files.length > 0 && (
        <ul className={styles.files}>
          {files.map((file, index) => (
            <li key={`${file.name}-${index}`} className={styles.file}>
              <span className={styles.fileName}>{file.name}</span>
              <IconButton label={t('threads.newPost.remove', { name: file.name })} icon={<X size={14} />} size="small" onClick={() => onRemove(index)} />
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
