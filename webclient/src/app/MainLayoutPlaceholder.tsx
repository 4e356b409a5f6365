import { PlaceholderPage } from '../ui/PlaceholderPage';

export function MainLayoutPlaceholder() {
  return <PlaceholderPage name="Wrenhold" />;
}
