import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function ImageCropModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="ImageCropModal" onClose={onClose} />;
}
