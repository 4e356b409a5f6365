import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function CreateCategoryModal() {
  return <PlaceholderModal name="CreateCategoryModal" />;
}
