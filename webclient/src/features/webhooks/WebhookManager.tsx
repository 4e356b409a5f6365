import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import type { ModalControls } from '../featureArea';
import { WebhookScreen } from './WebhookScreen';
import type { WebhookOwnerKind } from './webhookModel';
import styles from './Webhooks.module.css';

export interface WebhookManagerProps {
  kind: WebhookOwnerKind;
  id: string;
  /** Shown in the title: the channel's or the category's name. */
  name: string;
}

/** The webhooks screen of Realm Settings for one channel or category, as a dialog of its own. */
export default function WebhookManager({ kind, id, name, onClose }: WebhookManagerProps & ModalControls) {
  const { t } = useTranslation();
  const owner = useMemo(() => ({ kind, id }), [kind, id]);
  return (
    <Dialog open size="wide" title={t('webhooks.manageTitle', { name })} onClose={onClose} actions={<Button onClick={onClose}>{t('webhooks.close')}</Button>}>
      <div className={styles.scroll}>
        <WebhookScreen owner={owner} />
      </div>
    </Dialog>
  );
}
