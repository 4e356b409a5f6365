import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export interface FriendsData {
  friends: Array<Record<string, unknown>>;
  incomingRequests: Array<Record<string, unknown>>;
  outgoingRequests: Array<Record<string, unknown>>;
  personalRoles: Array<Record<string, unknown>>;
}

export const initialFriendsState = (): FriendsData => ({
  friends: [],
  incomingRequests: [],
  outgoingRequests: [],
  personalRoles: [],
});

export const useFriendsStore = defineStore(initialFriendsState, () => ({}));

registerSessionReset(() => useFriendsStore.setState(initialFriendsState()));
