import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function DeleteChannelDialog() {
  return <PlaceholderModal name="DeleteChannelDialog" />;
}
