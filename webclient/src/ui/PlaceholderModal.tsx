import { useTranslation } from 'react-i18next';
import { Button } from './Button';
import { Dialog } from './Dialog';

/** Stand-in body of an on-demand dialog whose screen ships in a later build. */
export function PlaceholderModal({ name, onClose }: { name: string; onClose: () => void }) {
  const { t } = useTranslation();
  return (
    <Dialog open title={name} onClose={onClose} actions={<Button variant="primary" onClick={onClose}>{t('common.close')}</Button>}>
      {t('lazy.placeholder', { name })}
    </Dialog>
  );
}
