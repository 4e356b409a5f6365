import { PlaceholderPage } from '../../ui/PlaceholderPage';

export default function InvitePage() {
  return <PlaceholderPage name="InvitePage" />;
}
