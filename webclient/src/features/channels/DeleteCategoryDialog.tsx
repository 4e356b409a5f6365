import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import type { ModalControls } from '../featureArea';
import styles from './ChannelDialogs.module.css';
import { deleteCategory } from './categoryActions';
import { FormDialog } from './FormDialog';

export interface DeleteCategoryDialogProps {
  serverUrl: string;
  categoryId: string;
}

export default function DeleteCategoryDialog({ serverUrl, categoryId, onClose }: DeleteCategoryDialogProps & ModalControls) {
  const { t } = useTranslation();
  const name = useChannelStore((state) => state.categories.find((category) => category.id === categoryId)?.name) ?? '';
  return (
    <FormDialog
      title={t('channels.deleteCategoryTitle')}
      submitLabel={t('channels.form.delete')}
      failedText={t('channels.failed.delete')}
      onSubmit={() => deleteCategory(serverUrl, categoryId)}
      onClose={onClose}
      destructive
    >
      <p className={styles.body}>{t('channels.deleteCategoryBody', { category: name })}</p>
    </FormDialog>
  );
}
