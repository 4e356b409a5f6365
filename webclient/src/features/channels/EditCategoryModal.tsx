import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function EditCategoryModal() {
  return <PlaceholderModal name="EditCategoryModal" />;
}
