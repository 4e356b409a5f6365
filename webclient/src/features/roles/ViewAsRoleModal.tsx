import { PlaceholderModal } from '../../ui/PlaceholderModal';
import type { ModalControls } from '../featureArea';

export default function ViewAsRoleModal({ onClose }: ModalControls) {
  return <PlaceholderModal name="ViewAsRoleModal" onClose={onClose} />;
}
