import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function CreateChannelModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="CreateChannelModal" onClose={onClose} />;
}
