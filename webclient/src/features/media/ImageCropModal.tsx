import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function ImageCropModal() {
  return <PlaceholderModal name="ImageCropModal" />;
}
