import { defineStore } from '../../stores/defineStore';

export const useCloseConfirmStore = defineStore(
  () => ({ open: false }),
  (set) => ({
    setOpen: (open: boolean) => set({ open }),
  }),
);
