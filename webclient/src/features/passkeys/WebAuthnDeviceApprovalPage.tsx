import { PlaceholderPage } from '../../lazy/PlaceholderPage';

export default function WebAuthnDeviceApprovalPage() {
  return <PlaceholderPage name="WebAuthnDeviceApprovalPage" />;
}
