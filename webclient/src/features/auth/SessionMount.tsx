import { useEffect } from 'react';
import { setServerUrl } from '../../session/localAccount';
import { bootSession } from '../../session/sessionBoot';
import { onSessionEntry } from '../../session/sessionEntry';
import { addServer } from '../../session/servers/joinRealm';
import { isCentralAccount, useAuthStore } from '../../stores/authStore';
import { useAuthScreenStore } from './authScreenStore';

/** Restores the stored session at start and takes the home screen's choices. */
export function SessionMount() {
  useEffect(() => {
    void bootSession().finally(() => useAuthScreenStore.getState().set({ booting: false }));
    onSessionEntry((entry) => {
      if (entry.kind === 'central') useAuthScreenStore.getState().set({ centralEntry: entry.mode, registered: false });
      else void setServerUrl(entry.url);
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
