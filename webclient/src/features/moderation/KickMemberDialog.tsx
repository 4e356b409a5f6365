import type { ModalControls } from '../featureArea';
import { MemberActionDialog, type MemberActionProps } from './MemberActionDialog';

export default function KickMemberDialog(props: MemberActionProps & ModalControls) {
  return <MemberActionDialog action="kick" {...props} />;
}
