import { useLocation } from 'react-router';
import { HostedPasskeyPage } from './HostedPasskeyPage';

/** Device approval and device protection share this page; the path says which. */
export default function WebAuthnDeviceApprovalPage() {
  const { pathname } = useLocation();
  return <HostedPasskeyPage kind={pathname.includes('/device-protection/') ? 'device-protection' : 'device-approval'} />;
}
