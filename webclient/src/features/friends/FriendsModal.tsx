import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function FriendsModal() {
  return <PlaceholderModal name="FriendsModal" />;
}
