import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function EditChannelModal({ onClose }: ModalControls & { channelId: string }) {
  return <PlaceholderModal name="EditChannelModal" onClose={onClose} />;
}
