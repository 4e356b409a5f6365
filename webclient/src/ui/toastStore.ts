import { create } from 'zustand';

export type ToastTone = 'info' | 'success' | 'error';

export interface ToastEntry {
  id: number;
  message: string;
  tone: ToastTone;
}

interface ToastState {
  toasts: ToastEntry[];
  show: (message: string, tone?: ToastTone, durationMs?: number) => number;
  dismiss: (id: number) => void;
}

let nextToastId = 1;

export const useToastStore = create<ToastState>()((set, get) => ({
  toasts: [],
  show: (message, tone = 'info', durationMs = 5000) => {
    const id = nextToastId++;
    set({ toasts: [...get().toasts, { id, message, tone }] });
    if (durationMs > 0) setTimeout(() => get().dismiss(id), durationMs);
    return id;
  },
  dismiss: (id) => set({ toasts: get().toasts.filter((toast) => toast.id !== id) }),
}));

export const showToast = (message: string, tone?: ToastTone, durationMs?: number): number =>
  useToastStore.getState().show(message, tone, durationMs);
