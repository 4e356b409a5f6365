import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function ServerSettingsModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="ServerSettingsModal" onClose={onClose} />;
}
