import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function KickMemberDialog() {
  return <PlaceholderModal name="KickMemberDialog" />;
}
