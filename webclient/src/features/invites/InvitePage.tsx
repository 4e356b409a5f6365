import { PlaceholderPage } from '../../lazy/PlaceholderPage';

export default function InvitePage() {
  return <PlaceholderPage name="InvitePage" />;
}
