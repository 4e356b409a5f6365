import { CentralAuthScreen, RealmSignInScreen, useAuthScreenStore } from '../features/auth';
import { HomeScreen } from '../features/home';
import { VersionBanner } from '../features/version';
import { MainLayout } from '../features/workspace';
import { isCentralAccount, useAuthStore } from '../stores/authStore';
import { LoadingScreen } from './LoadingScreen';

/**
 * Central account: banner and main layout. Local account: main layout. Nobody signed in:
 * the central sign-in when asked for, the realm's sign-in once a realm is chosen, else the home screen.
 */
export function ScreenChoice() {
  const central = useAuthStore(isCentralAccount);
  const authenticated = useAuthStore((state) => state.isAuthenticated);
  const serverUrl = useAuthStore((state) => state.serverUrl);
  const booting = useAuthScreenStore((state) => state.booting);
  const centralEntry = useAuthScreenStore((state) => state.centralEntry);

  if (central) {
    return (
      <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
        <VersionBanner />
        <div style={{ flex: 1, minHeight: 0 }}>
          <MainLayout />
        </div>
      </div>
    );
  }
  if (authenticated && serverUrl) return <MainLayout />;
  if (booting) return <LoadingScreen />;
  if (centralEntry) return <CentralAuthScreen />;
  if (serverUrl) return <RealmSignInScreen />;
  return <HomeScreen />;
}
