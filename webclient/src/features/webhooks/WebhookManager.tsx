import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function WebhookManager() {
  return <PlaceholderModal name="WebhookManager" />;
}
