import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function CreateChannelModal() {
  return <PlaceholderModal name="CreateChannelModal" />;
}
