import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { TextField } from '../../ui';
import type { ModalControls } from '../featureArea';
import { createCategory } from './categoryActions';
import { FormDialog } from './FormDialog';
import { NAME_MAX, nameProblem } from './nameCheck';

export interface CreateCategoryModalProps {
  serverUrl: string;
}

export default function CreateCategoryModal({ serverUrl, onClose }: CreateCategoryModalProps & ModalControls) {
  const { t } = useTranslation();
  const [name, setName] = useState('');
  return (
    <FormDialog
      title={t('channels.createCategoryTitle')}
      submitLabel={t('channels.form.create')}
      failedText={t('channels.failed.create')}
      problem={() => nameProblem(name)}
      onSubmit={() => createCategory(serverUrl, name)}
      onClose={onClose}
    >
      <TextField label={t('channels.form.categoryName')} value={name} maxLength={NAME_MAX} onChange={(event) => setName(event.target.value)} />
    </FormDialog>
  );
}
