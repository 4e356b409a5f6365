import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function ProfileViewerModal() {
  return <PlaceholderModal name="ProfileViewerModal" />;
}
