import { PlaceholderPage } from '../../ui/PlaceholderPage';

export default function WebAuthnDeviceApprovalPage() {
  return <PlaceholderPage name="WebAuthnDeviceApprovalPage" />;
}
