import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function ProfileViewerModal({ onClose }: ModalControls & { userId: string }) {
  return <PlaceholderModal name="ProfileViewerModal" onClose={onClose} />;
}
