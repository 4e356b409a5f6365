import { Archive, ArchiveRestore, Pencil, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Thread } from '../../stores/threadStore';
import { Button, Dialog, IconButton } from '../../ui';
import { isArchived, threadName } from './threadModel';
import { deleteThread, renameThread, setThreadArchived } from './threadOperations';
import { ThreadNameDialog } from './ThreadNameDialog';
import styles from './Threads.module.css';

type Open = 'rename' | 'delete' | null;

/** Rename, archive or unarchive, and delete: shown only to those the realm lets do it. */
export function ThreadManageControls({ thread }: { thread: Thread }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState<Open>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const archived = isArchived(thread);
  const name = threadName(thread);

  const toggleArchived = async () => {
    setError(null);
    const result = await setThreadArchived(thread.id, !archived);
    if (!result.ok) setError(result.error ?? t('threads.manage.failed'));
  };

  const confirmDelete = async () => {
    setBusy(true);
    const result = await deleteThread(thread.id);
    setBusy(false);
    if (result.ok) setOpen(null);
    else setError(result.error ?? t('threads.manage.failed'));
  };

  return (
    <>
      <IconButton label={t('threads.manage.rename')} icon={<Pencil size={16} />} size="small" onClick={() => setOpen('rename')} />
      <IconButton
        label={archived ? t('threads.manage.unarchive') : t('threads.manage.archive')}
        icon={archived ? <ArchiveRestore size={16} /> : <Archive size={16} />}
        size="small"
        onClick={() => void toggleArchived()}
      />
      <IconButton label={t('threads.manage.delete')} icon={<Trash2 size={16} />} size="small" onClick={() => { setError(null); setOpen('delete'); }} />
      {error && open === null && <p className={styles.panelError} role="alert">{error}</p>}
      {open === 'rename' && (
        <ThreadNameDialog
          title={t('threads.manage.renameTitle')}
          submitLabel={t('threads.manage.save')}
          initialName={name}
          failedText={t('threads.manage.failed')}
          onSubmit={async (next) => {
            const result = await renameThread(thread.id, next);
            return result.ok ? null : (result.error ?? '');
          }}
          onClose={() => setOpen(null)}
        />
      )}
      <Dialog
        open={open === 'delete'}
        role="alertdialog"
        title={t('threads.manage.deleteTitle')}
        onClose={() => setOpen(null)}
        actions={
          <>
            <Button variant="ghost" onClick={() => setOpen(null)}>{t('threads.cancel')}</Button>
            <Button variant="danger" disabled={busy} onClick={() => void confirmDelete()}>{t('threads.manage.deleteConfirm')}</Button>
          </>
        }
      >
        <p className={styles.dialogText}>{t('threads.manage.deleteBody', { name })}</p>
        {error && <p className={styles.dialogError} role="alert">{error}</p>}
      </Dialog>
    </>
  );
}
