import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function KickMemberDialog({ onClose }: ModalControls & { userId: string; username: string }) {
  return <PlaceholderModal name="KickMemberDialog" onClose={onClose} />;
}
