import { useTranslation } from 'react-i18next';
import { useUIStore } from '../stores/uiStore';
import { Button, Dialog } from '../ui';

/** Stand-in body of an on-demand dialog whose screen ships in a later build. */
export function PlaceholderModal({ name }: { name: string }) {
  const { t } = useTranslation();
  const closeModal = useUIStore((state) => state.closeModal);
  return (
    <Dialog open title={name} onClose={closeModal} actions={<Button variant="primary" onClick={closeModal}>{t('common.close')}</Button>}>
      {t('lazy.placeholder', { name })}
    </Dialog>
  );
}
