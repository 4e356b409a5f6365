import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function DeleteChannelDialog({ onClose }: ModalControls & { channelId: string }) {
  return <PlaceholderModal name="DeleteChannelDialog" onClose={onClose} />;
}
