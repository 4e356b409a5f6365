import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function DeleteCategoryDialog({ onClose }: ModalControls & { categoryId: string }) {
  return <PlaceholderModal name="DeleteCategoryDialog" onClose={onClose} />;
}
