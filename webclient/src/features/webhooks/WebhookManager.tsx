import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function WebhookManager({ onClose }: ModalControls) {
  return <PlaceholderModal name="WebhookManager" onClose={onClose} />;
}
