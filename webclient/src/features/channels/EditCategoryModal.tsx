import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function EditCategoryModal({ onClose }: ModalControls & { categoryId: string }) {
  return <PlaceholderModal name="EditCategoryModal" onClose={onClose} />;
}
