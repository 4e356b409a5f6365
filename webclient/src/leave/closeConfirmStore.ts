import { create } from 'zustand';

interface CloseConfirmState {
  open: boolean;
  setOpen: (open: boolean) => void;
}

export const useCloseConfirmStore = create<CloseConfirmState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
