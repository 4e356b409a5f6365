import type { ModalControls } from '../featureArea';
import { MemberActionDialog, type MemberActionProps } from './MemberActionDialog';

export default function BanMemberDialog(props: MemberActionProps & ModalControls) {
  return <MemberActionDialog action="ban" {...props} />;
}
