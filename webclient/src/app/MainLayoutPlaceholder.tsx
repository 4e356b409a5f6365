import { PlaceholderPage } from '../lazy/PlaceholderPage';

export function MainLayoutPlaceholder() {
  return <PlaceholderPage name="Wrenhold" />;
}
