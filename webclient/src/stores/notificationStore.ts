import { defineStore } from './defineStore';

export interface AppNotification {
  id: string;
  kind: string;
  title: string;
  body?: string;
  createdAt: number;
  read: boolean;
}

export interface NotificationData {
  notifications: AppNotification[];
}

export const initialNotificationState = (): NotificationData => ({ notifications: [] });

export const useNotificationStore = defineStore(initialNotificationState, (set) => ({
  addNotification: (notification: AppNotification) =>
    set((state) => ({ notifications: [notification, ...state.notifications] })),
}));
