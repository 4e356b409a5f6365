import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function EditChannelModal() {
  return <PlaceholderModal name="EditChannelModal" />;
}
