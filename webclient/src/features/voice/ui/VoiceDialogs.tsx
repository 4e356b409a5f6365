import { useTranslation } from 'react-i18next';
import type { ModalControls } from '../../featureArea';
import { Button, Dialog } from '../../../ui';
import { joinVoiceChannel } from '../session/liveVoice';

export function VoicePermissionDialog({ onClose }: ModalControls & { channelId: string }) {
  const { t } = useTranslation();
  return (
    <Dialog open role="alertdialog" title={t('voice.permission.title')} onClose={onClose} actions={<Button variant="primary" onClick={onClose}>{t('voice.close')}</Button>}>
      {t('voice.permission.body')}
    </Dialog>
  );
}

export function NoMicrophoneDialog({ onClose, channelId }: ModalControls & { channelId: string }) {
  const { t } = useTranslation();
  return (
    <Dialog
      open
      role="alertdialog"
      title={t('voice.noMicrophone.title')}
      onClose={onClose}
      actions={
        <>
          <Button onClick={onClose}>{t('voice.close')}</Button>
          <Button
            variant="primary"
            onClick={() => {
              onClose();
              void joinVoiceChannel(channelId, { allowNoMicrophone: true });
            }}
          >
            {t('voice.noMicrophone.joinWithout')}
          </Button>
        </>
      }
    >
      {t('voice.noMicrophone.body')}
    </Dialog>
  );
}

