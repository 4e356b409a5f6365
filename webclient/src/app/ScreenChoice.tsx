import { HomeScreen } from '../features/home';
import { VersionBanner } from '../features/version';
import { isCentralAccount, useAuthStore } from '../stores/authStore';
import { PlaceholderPage } from '../ui/PlaceholderPage';
import { MainLayoutPlaceholder } from './MainLayoutPlaceholder';

/**
 * Central account: banner and main layout. Local account: main layout. Nobody signed in:
 * the realm's sign-in once a realm is chosen and known, else the home screen.
 */
export function ScreenChoice() {
  const central = useAuthStore(isCentralAccount);
  const authenticated = useAuthStore((state) => state.isAuthenticated);
  const serverUrl = useAuthStore((state) => state.serverUrl);
  const serverInfo = useAuthStore((state) => state.serverInfo);

  if (central) {
    return (
      <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
        <VersionBanner />
        <MainLayoutPlaceholder />
      </div>
    );
  }
  if (authenticated && serverUrl) return <MainLayoutPlaceholder />;
  if (serverUrl && serverInfo) return <PlaceholderPage name={serverUrl} />;
  return <HomeScreen />;
}
