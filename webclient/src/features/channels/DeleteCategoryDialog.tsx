import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function DeleteCategoryDialog() {
  return <PlaceholderModal name="DeleteCategoryDialog" />;
}
