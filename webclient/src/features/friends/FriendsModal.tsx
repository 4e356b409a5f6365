import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function FriendsModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="FriendsModal" onClose={onClose} />;
}
