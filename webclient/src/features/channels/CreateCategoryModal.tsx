import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function CreateCategoryModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="CreateCategoryModal" onClose={onClose} />;
}
