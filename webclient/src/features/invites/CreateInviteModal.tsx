import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function CreateInviteModal() {
  return <PlaceholderModal name="CreateInviteModal" />;
}
