import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import { TextField } from '../../ui';
import type { ModalControls } from '../featureArea';
import { updateCategory } from './categoryActions';
import { FormDialog } from './FormDialog';
import { NAME_MAX, nameProblem } from './nameCheck';

export interface EditCategoryModalProps {
  serverUrl: string;
  categoryId: string;
}

export default function EditCategoryModal({ serverUrl, categoryId, onClose }: EditCategoryModalProps & ModalControls) {
  const { t } = useTranslation();
  const category = useChannelStore((state) => state.categories.find((candidate) => candidate.id === categoryId));
  const [name, setName] = useState(category?.name ?? '');
  return (
    <FormDialog
      title={t('channels.editCategoryTitle')}
      submitLabel={t('channels.form.save')}
      failedText={t('channels.failed.update')}
      problem={() => nameProblem(name)}
      onSubmit={() => updateCategory(serverUrl, categoryId, name)}
      onClose={onClose}
    >
      <TextField label={t('channels.form.categoryName')} value={name} maxLength={NAME_MAX} onChange={(event) => setName(event.target.value)} />
    </FormDialog>
  );
}
