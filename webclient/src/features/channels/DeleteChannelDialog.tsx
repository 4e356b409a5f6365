import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import type { ModalControls } from '../featureArea';
import styles from './ChannelDialogs.module.css';
import { deleteChannel } from './channelActions';
import { FormDialog } from './FormDialog';

export interface DeleteChannelDialogProps {
  serverUrl: string;
  channelId: string;
}

export default function DeleteChannelDialog({ serverUrl, channelId, onClose }: DeleteChannelDialogProps & ModalControls) {
  const { t } = useTranslation();
  const name = useChannelStore((state) => state.channels.find((channel) => channel.id === channelId)?.name) ?? '';
  return (
    <FormDialog
      title={t('channels.deleteChannelTitle')}
      submitLabel={t('channels.form.delete')}
      failedText={t('channels.failed.delete')}
      onSubmit={() => deleteChannel(serverUrl, channelId)}
      onClose={onClose}
      destructive
    >
      <p className={styles.body}>{t('channels.deleteChannelBody', { channel: name })}</p>
    </FormDialog>
  );
}
