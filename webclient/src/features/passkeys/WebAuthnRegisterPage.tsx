import { HostedPasskeyPage } from './HostedPasskeyPage';

export default function WebAuthnRegisterPage() {
  return <HostedPasskeyPage kind="register" />;
}
