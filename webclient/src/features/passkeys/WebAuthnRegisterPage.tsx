import { PlaceholderPage } from '../../ui/PlaceholderPage';

export default function WebAuthnRegisterPage() {
  return <PlaceholderPage name="WebAuthnRegisterPage" />;
}
