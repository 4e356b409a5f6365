import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';

/** Asks before a message is deleted for everyone. */
export function DeleteMessageDialog({ open, onConfirm, onClose }: { open: boolean; onConfirm: () => void; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog
      open={open}
      title={t('messages.deleteDialog.title')}
      onClose={onClose}
      actions={
        <>
          <Button onClick={onClose}>{t('messages.deleteDialog.cancel')}</Button>
          <Button variant="danger" onClick={onConfirm}>
            {t('messages.deleteDialog.confirm')}
          </Button>
        </>
      }
    >
      {t('messages.deleteDialog.body')}
    </Dialog>
  );
}
