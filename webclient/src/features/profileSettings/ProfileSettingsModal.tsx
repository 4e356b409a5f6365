import { useTranslation } from 'react-i18next';
import { useUIStore } from '../../stores/uiStore';
import { ThemeSettings } from '../../themes/ThemeSettings';
import { Button, Dialog } from '../../ui';

/** User settings. Only the appearance section exists so far. */
export default function ProfileSettingsModal() {
  const { t } = useTranslation();
  const closeModal = useUIStore((state) => state.closeModal);
  return (
    <Dialog open title="ProfileSettingsModal" onClose={closeModal} actions={<Button variant="primary" onClick={closeModal}>{t('common.close')}</Button>}>
      <ThemeSettings />
    </Dialog>
  );
}
