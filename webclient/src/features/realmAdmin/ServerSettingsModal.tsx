import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function ServerSettingsModal() {
  return <PlaceholderModal name="ServerSettingsModal" />;
}
