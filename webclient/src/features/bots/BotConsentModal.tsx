import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function BotConsentModal() {
  return <PlaceholderModal name="BotConsentModal" />;
}
