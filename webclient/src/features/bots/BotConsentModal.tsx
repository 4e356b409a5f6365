import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function BotConsentModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="BotConsentModal" onClose={onClose} />;
}
