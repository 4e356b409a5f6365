import { create, type StateCreator, type StoreApi, type UseBoundStore } from 'zustand';
import { registerStoreReset } from './resetRegistry';

export type DataSetter<Data> = (partial: Partial<Data> | ((state: Data) => Partial<Data>)) => void;
export type DataGetter<Data> = () => Data;

/**
 * Creates a global store whose data part comes from `initialState()` (a fresh object
 * each call) and registers its reset. Actions see and change only the data part.
 */
export function defineStore<Data extends object, Actions extends object>(
  initialState: () => Data,
  actions: (set: DataSetter<Data>, get: DataGetter<Data>) => Actions,
): UseBoundStore<StoreApi<Data & Actions>> {
  const creator: StateCreator<Data & Actions> = (set, get) => ({
    ...initialState(),
    ...actions(set as DataSetter<Data>, get as DataGetter<Data>),
  });
  const store = create<Data & Actions>()(creator);
  registerStoreReset(() => store.setState(initialState() as Partial<Data & Actions>));
  return store;
}
