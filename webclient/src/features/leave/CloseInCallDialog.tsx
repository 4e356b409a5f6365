import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { callBridge } from '../../bridge/desktopBridge';
import { markQuitting } from '../../lifecycle/quitting';
import { Button, Dialog } from '../../ui';
import { useCloseConfirmStore } from './closeConfirmStore';
import { installUnloadGuard } from './unloadGuard';

async function closeApp(): Promise<void> {
  markQuitting();
  const outcome = await callBridge('quitApp');
  if (outcome.status !== 'ok') window.close();
}

export function CloseInCallDialog() {
  const { t } = useTranslation();
  const open = useCloseConfirmStore((state) => state.open);
  const setOpen = useCloseConfirmStore((state) => state.setOpen);

  useEffect(() => installUnloadGuard(() => setOpen(true)), [setOpen]);

  return (
    <Dialog
      open={open}
      role="alertdialog"
      title={t('leave.title')}
      onClose={() => setOpen(false)}
      actions={
        <>
          <Button variant="danger" onClick={() => void closeApp()}>{t('leave.close')}</Button>
          <Button variant="primary" onClick={() => setOpen(false)}>{t('leave.stay')}</Button>
        </>
      }
    >
      {t('leave.message')}
    </Dialog>
  );
}
