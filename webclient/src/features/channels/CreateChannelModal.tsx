import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ModalControls } from '../featureArea';
import { createChannel, type ChannelFields as Fields } from './channelActions';
import { ChannelFields } from './ChannelFields';
import { FormDialog } from './FormDialog';
import { nameProblem } from './nameCheck';

export interface CreateChannelModalProps {
  serverUrl: string;
  /** The category the new channel goes into; none when left out. */
  categoryId?: string | null;
}

export default function CreateChannelModal({ serverUrl, categoryId = null, onClose }: CreateChannelModalProps & ModalControls) {
  const { t } = useTranslation();
  const [fields, setFields] = useState<Fields>({ name: '', description: '', type: 'basic', categoryId, allowDisplayName: true });
  return (
    <FormDialog
      title={t('channels.createChannelTitle')}
      submitLabel={t('channels.form.create')}
      failedText={t('channels.failed.create')}
      problem={() => nameProblem(fields.name)}
      onSubmit={() => createChannel(serverUrl, fields)}
      onClose={onClose}
    >
      <ChannelFields fields={fields} onChange={setFields} />
    </FormDialog>
  );
}
