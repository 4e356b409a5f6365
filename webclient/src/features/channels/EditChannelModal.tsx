import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useChannelStore, type Channel } from '../../stores/channelStore';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import { updateChannel, type ChannelFields as Fields } from './channelActions';
import { ChannelFields } from './ChannelFields';
import { FormDialog } from './FormDialog';
import { nameProblem } from './nameCheck';

export interface EditChannelModalProps {
  serverUrl: string;
  channelId: string;
}

function fieldsOf(channel: Channel): Fields {
  return {
    name: channel.name,
    description: typeof channel.description === 'string' ? channel.description : '',
    type: channel.type,
    categoryId: channel.categoryId ?? null,
    allowDisplayName: channel.allowDisplayName !== false,
  };
}

export default function EditChannelModal({ serverUrl, channelId, onClose }: EditChannelModalProps & ModalControls) {
  const { t } = useTranslation();
  const channel = useChannelStore((state) => state.channels.find((candidate) => candidate.id === channelId)) ?? null;
  const [fields, setFields] = useState<Fields | null>(() => (channel ? fieldsOf(channel) : null));
  if (!fields) {
    return (
      <Dialog open title={t('channels.editChannelTitle')} onClose={onClose} actions={<Button onClick={onClose}>{t('channels.form.cancel')}</Button>}>
        {t('channels.gone')}
      </Dialog>
    );
  }
  return (
    <FormDialog
      title={t('channels.editChannelTitle')}
      submitLabel={t('channels.form.save')}
      failedText={t('channels.failed.update')}
      problem={() => nameProblem(fields.name)}
      onSubmit={() => updateChannel(serverUrl, channelId, fields)}
      onClose={onClose}
    >
      <ChannelFields fields={fields} onChange={setFields} />
    </FormDialog>
  );
}
