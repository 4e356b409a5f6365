import { PlaceholderModal } from '../../lazy/PlaceholderModal';

export default function ViewAsRoleModal() {
  return <PlaceholderModal name="ViewAsRoleModal" />;
}
