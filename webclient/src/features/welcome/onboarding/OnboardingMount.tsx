import { lazy, Suspense, useState } from 'react';
import { loadRealmLists } from '../../../session/realmContent';
import { useAuthStore } from '../../../stores/authStore';
import { useServerStore } from '../../../stores/serverStore';

// Most sessions never meet a board: its screens load only when one is due.
const OnboardingOverlay = lazy(() => import('./OnboardingOverlay').then((module) => ({ default: module.OnboardingOverlay })));

/** The realm on screen: the chosen one, or a local account's own realm. */
function useShownRealm(): string | null {
  const active = useServerStore((state) => state.activeServerUrl);
  const central = useAuthStore((state) => state.user?.accountType === 'central');
  const own = useAuthStore((state) => state.serverUrl);
  return central ? active : active ?? own;
}

/**
 * Puts the welcome board in front of a member who has not been through it. Only an explicit
 * false counts: a realm that says nothing about onboarding shows no board.
 */
export function OnboardingMount() {
  const serverUrl = useShownRealm();
  const authenticated = useAuthStore((state) => state.isAuthenticated);
  const enabled = useAuthStore((state) => state.serverInfo?.welcomeBoardEnabled === true);
  const pending = useAuthStore((state) => state.user?.onboardingCompleted === false);
  // A board that could not be read lets the member in for this visit without marking anything.
  const [passed, setPassed] = useState<string | null>(null);

  if (!authenticated || !serverUrl || !enabled || !pending || passed === serverUrl) return null;
  return (
    <Suspense fallback={null}>
      <OnboardingOverlay
        key={serverUrl}
        serverUrl={serverUrl}
        onDone={(completed) => {
          if (!completed) {
            setPassed(serverUrl);
            return;
          }
          useAuthStore.getState().updateUser({ onboardingCompleted: true });
          // The answers may have granted roles and revealed channels.
          void loadRealmLists(serverUrl, true).catch(() => undefined);
        }}
      />
    </Suspense>
  );
}
