import { useTranslation } from 'react-i18next';
import { useChannelStore } from '../../stores/channelStore';
import { SelectField, TextField } from '../../ui';
import type { ChannelFields as Fields } from './channelActions';
import styles from './ChannelDialogs.module.css';
import { NAME_MAX } from './nameCheck';

export const CHANNEL_TYPES = ['basic', 'media', 'voice', 'announcement', 'forum', 'theater', 'rules'] as const;
const NO_CATEGORY = '';

/** The fields of a channel that its create and edit dialogs share. */
export function ChannelFields({ fields, onChange }: { fields: Fields; onChange: (fields: Fields) => void }) {
  const { t } = useTranslation();
  const categories = useChannelStore((state) => state.categories);
  const set = (patch: Partial<Fields>) => onChange({ ...fields, ...patch });
  return (
    <>
      <TextField label={t('channels.form.name')} value={fields.name} maxLength={NAME_MAX} onChange={(event) => set({ name: event.target.value })} />
      <SelectField
        label={t('channels.form.type')}
        value={fields.type}
        options={[
          ...CHANNEL_TYPES.map((type) => ({ value: type, label: t(`channels.types.${type}`) })),
          // A type this client does not know stays what it is unless the user picks another.
          ...((CHANNEL_TYPES as readonly string[]).includes(fields.type) ? [] : [{ value: fields.type, label: fields.type }]),
        ]}
        onChange={(type) => set({ type })}
      />
      <SelectField
        label={t('channels.form.category')}
        value={fields.categoryId ?? NO_CATEGORY}
        options={[{ value: NO_CATEGORY, label: t('channels.form.noCategory') }, ...categories.map((category) => ({ value: category.id, label: category.name }))]}
        onChange={(value) => set({ categoryId: value === NO_CATEGORY ? null : value })}
      />
      <TextField label={t('channels.form.description')} value={fields.description} maxLength={1024} onChange={(event) => set({ description: event.target.value })} />
      <label className={styles.check}>
        <input type="checkbox" checked={fields.allowDisplayName} onChange={(event) => set({ allowDisplayName: event.target.checked })} />
        {t('channels.form.allowDisplayName')}
      </label>
    </>
  );
}
