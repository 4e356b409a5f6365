import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

/** A notification as the central service sends it; the fields beyond id are its own. */
export type AppNotification = Record<string, unknown> & { id: string | number };

export interface NotificationData {
  notifications: AppNotification[];
  /** The latest notification:summary, as received (counts per realm channel and in total). */
  summary: Record<string, unknown> | null;
}

export const initialNotificationState = (): NotificationData => ({ notifications: [], summary: null });

export const useNotificationStore = defineStore(initialNotificationState, (set) => ({
  /** Newest first; a notification already listed is not added again. */
  addNotification: (notification: AppNotification) =>
    set((state) =>
      state.notifications.some((n) => String(n.id) === String(notification.id)) ? {} : { notifications: [notification, ...state.notifications] },
    ),
  setSummary: (summary: Record<string, unknown>) => set({ summary }),
}));

registerSessionReset(() => useNotificationStore.setState(initialNotificationState()));
