import type { CentralEntryMode } from '../../session/sessionEntry';
import { defineStore } from '../../stores/defineStore';

interface AuthScreenData {
  /** The central sign-in screen is open, on this tab. */
  centralEntry: CentralEntryMode | null;
  /** The stored session is still being restored: no sign-in screen flashes meanwhile. */
  booting: boolean;
  /** A realm to join once the central sign-in succeeds (chosen on a realm's sign-in screen). */
  joinAfterSignIn: string | null;
  /** A central registration just finished: the log-in tab says so. */
  registered: boolean;
}

export const useAuthScreenStore = defineStore<AuthScreenData, { set: (partial: Partial<AuthScreenData>) => void }>(
  () => ({ centralEntry: null, booting: true, joinAfterSignIn: null, registered: false }),
  (set) => ({ set: (partial) => set(partial) }),
);
