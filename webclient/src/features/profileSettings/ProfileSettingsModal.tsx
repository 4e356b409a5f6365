import { Suspense } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import { SETTINGS_PAGES } from '../registry';

/** User settings: one section per page that an area registers. */
export default function ProfileSettingsModal({ onClose }: ModalControls) {
  const { t } = useTranslation();
  return (
    <Dialog open title={t('profileSettings.title')} onClose={onClose} actions={<Button variant="primary" onClick={onClose}>{t('common.close')}</Button>}>
      {SETTINGS_PAGES.map(({ id, page: Page }) => (
        <Suspense key={id} fallback={null}>
          <Page />
        </Suspense>
      ))}
    </Dialog>
  );
}
