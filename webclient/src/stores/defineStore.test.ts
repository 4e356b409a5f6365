import { describe, expect, it } from 'vitest';
import { showToast, useToastStore } from '../ui/toastStore';
import { defineStore } from './defineStore';
import { resetAllStores } from './resetRegistry';

describe('defineStore', () => {
  it('registers a reset that restores the data and keeps the actions', () => {
    const useCounter = defineStore(() => ({ count: 0 }), (set) => ({ add: () => set((state) => ({ count: state.count + 1 })) }));
    useCounter.getState().add();
    showToast('saved', 'success', 0);
    resetAllStores();
    expect(useCounter.getState().count).toBe(0);
    expect(useToastStore.getState().toasts).toEqual([]);
    useCounter.getState().add();
    expect(useCounter.getState().count).toBe(1);
  });

  it('reads a persisted store once at creation and writes only its data after each change', () => {
    const written: unknown[] = [];
    const useNotes = defineStore(
      () => ({ notes: [] as string[] }),
      (set, get) => ({ addNote: (note: string) => set({ notes: [...get().notes, note] }) }),
      { storage: { key: 'probe', read: () => ({ notes: ['kept'] }), write: (data) => written.push(data), remove: () => {} } },
    );
    expect(useNotes.getState().notes).toEqual(['kept']);
    useNotes.getState().addNote('new');
    expect(written.at(-1)).toEqual({ notes: ['kept', 'new'] });
  });
});
