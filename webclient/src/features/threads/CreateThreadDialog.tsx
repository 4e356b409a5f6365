import { useTranslation } from 'react-i18next';
import type { ModalControls } from '../featureArea';
import { createThread } from './threadOperations';
import { ThreadNameDialog } from './ThreadNameDialog';

export interface CreateThreadDialogProps {
  serverUrl: string;
  channelId: string;
  messageId: string | number;
  initialName: string;
}

/** "Create Thread" on a message: the new thread opens beside the channel. */
export default function CreateThreadDialog({ serverUrl, channelId, messageId, initialName, onClose }: CreateThreadDialogProps & ModalControls) {
  const { t } = useTranslation();
  return (
    <ThreadNameDialog
      title={t('threads.create.title')}
      submitLabel={t('threads.create.submit')}
      initialName={initialName}
      failedText={t('threads.create.failed')}
      onSubmit={async (name) => {
        const result = await createThread(serverUrl, channelId, messageId, name);
        return result.ok ? null : (result.error ?? '');
      }}
      onClose={onClose}
    />
  );
}
