import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function CreateInviteModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="CreateInviteModal" onClose={onClose} />;
}
