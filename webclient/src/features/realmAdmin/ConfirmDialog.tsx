import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';

/** A yes-or-no question laid over the settings dialog. */
export function ConfirmDialog({ message, confirmLabel, onConfirm, onCancel }: { message: string; confirmLabel: string; onConfirm: () => void; onCancel: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog
      open
      role="alertdialog"
      title={confirmLabel}
      onClose={onCancel}
      actions={
        <>
          <Button variant="ghost" onClick={onCancel}>{t('realmAdmin.cancel')}</Button>
          <Button variant="danger" onClick={onConfirm}>{confirmLabel}</Button>
        </>
      }
    >
      {message}
    </Dialog>
  );
}
