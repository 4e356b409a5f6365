import { useEffect } from 'react';
import { setServerUrl } from '../../session/localAccount';
import { bootSession } from '../../session/sessionBoot';
import { connectToRealm, onSessionEntry } from '../../session/sessionEntry';
import { takeStartRealm } from '../../session/startRealm';
import { addServer } from '../../session/servers/joinRealm';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { useAuthScreenStore } from './authScreenStore';

/** Restores the stored session at start and takes the home screen's choices. */
export function SessionMount() {
  useEffect(() => {
    const startRealm = takeStartRealm();
    onSessionEntry((entry) => {
      if (entry.kind === 'central') useAuthScreenStore.getState().set({ centralEntry: entry.mode, registered: false });
      else void setServerUrl(entry.url);
    });
    void bootSession().finally(() => {
      useAuthScreenStore.getState().set({ booting: false });
      // Someone already signed in stays where they were.
      if (startRealm && !useAuthStore.getState().isAuthenticated) connectToRealm(startRealm);
    });
    return () => onSessionEntry(null);
  }, []);

  // A realm chosen before the central sign-in is joined once the account exists.
  const central = useAuthStore(isCentralAccount);
  const joinAfterSignIn = useAuthScreenStore((state) => state.joinAfterSignIn);
  useEffect(() => {
    if (!central) return;
    useAuthScreenStore.getState().set({ centralEntry: null, joinAfterSignIn: null, registered: false });
    if (joinAfterSignIn) void addServer(joinAfterSignIn);
  }, [central, joinAfterSignIn]);
  return null;
}
