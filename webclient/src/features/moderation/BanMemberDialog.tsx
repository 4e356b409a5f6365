import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function BanMemberDialog({ onClose }: ModalControls & { userId: string; username: string }) {
  return <PlaceholderModal name="BanMemberDialog" onClose={onClose} />;
}
