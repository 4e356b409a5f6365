import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function BanMemberDialog() {
  return <PlaceholderModal name="BanMemberDialog" />;
}
