import { defineStore } from '../stores/defineStore';

export type ToastTone = 'info' | 'success' | 'error';

export interface ToastEntry {
  id: number;
  message: string;
  tone: ToastTone;
}

interface ToastData {
  toasts: ToastEntry[];
}

let nextToastId = 1;

export const useToastStore = defineStore(
  (): ToastData => ({ toasts: [] }),
  (set, get) => {
    const dismiss = (id: number) => set({ toasts: get().toasts.filter((toast) => toast.id !== id) });
    const show = (message: string, tone: ToastTone = 'info', durationMs = 5000): number => {
      const id = nextToastId++;
      set({ toasts: [...get().toasts, { id, message, tone }] });
      if (durationMs > 0) setTimeout(() => dismiss(id), durationMs);
      return id;
    };
    return { show, dismiss };
  },
);

export const showToast = (message: string, tone?: ToastTone, durationMs?: number): number =>
  useToastStore.getState().show(message, tone, durationMs);
