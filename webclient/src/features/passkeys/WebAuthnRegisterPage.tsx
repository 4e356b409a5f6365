import { PlaceholderPage } from '../../lazy/PlaceholderPage';

export default function WebAuthnRegisterPage() {
  return <PlaceholderPage name="WebAuthnRegisterPage" />;
}
