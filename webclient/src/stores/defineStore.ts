// The one place that knows the state library. Every global store is made here, so each
// one keeps its data apart from its actions and registers its reset.
import { create, type StateCreator, type StoreApi, type UseBoundStore } from 'zustand';
import { persist, type PersistOptions, type PersistStorage } from 'zustand/middleware';
import { registerStoreReset } from './resetRegistry';

export type DataSetter<Data> = (partial: Partial<Data> | ((state: Data) => Partial<Data>)) => void;
export type DataGetter<Data> = () => Data;
export type Store<State> = UseBoundStore<StoreApi<State>>;

/**
 * Where a persisted store keeps its data part. `read` runs once when the store is made
 * and its result replaces the initial data; `write` runs after every change, reset included.
 */
export interface StoreStorage<Data> {
  key: string;
  read: () => Data;
  write: (data: Data) => void;
  remove: () => void;
}

export interface StoreOptions<Data> {
  storage?: StoreStorage<Data>;
}

function pickData<Data extends object>(state: Data, keys: readonly string[]): Data {
  const record = state as Record<string, unknown>;
  return Object.fromEntries(keys.map((key) => [key, record[key]])) as Data;
}

/**
 * Creates a global store whose data part comes from `initialState()` (a fresh object
 * each call) and registers its reset. Actions see and change only the data part.
 */
export function defineStore<Data extends object, Actions extends object>(
  initialState: () => Data,
  actions: (set: DataSetter<Data>, get: DataGetter<Data>) => Actions,
  options: StoreOptions<Data> = {},
): Store<Data & Actions> {
  type State = Data & Actions;
  const creator: StateCreator<State, [['zustand/persist', unknown]]> = (set, get) => ({
    ...initialState(),
    ...actions(set as DataSetter<Data>, get as DataGetter<Data>),
  });
  const store: Store<State> = options.storage
    ? create<State>()(persist(creator, persistOptions<State, Data>(options.storage, Object.keys(initialState()))))
    : create<State>()(creator as StateCreator<State>);
  registerStoreReset(() => store.setState(initialState() as Partial<State>));
  return store;
}

function persistOptions<State extends Data, Data extends object>(storage: StoreStorage<Data>, dataKeys: readonly string[]): PersistOptions<State, Data> {
  // The stored value is the bare data object (not the library's { state, version }
  // envelope), so the key stays readable by every build of the client.
  const adapter: PersistStorage<Data> = {
    getItem: () => ({ state: storage.read(), version: 0 }),
    setItem: (_name, value) => storage.write(value.state),
    removeItem: () => storage.remove(),
  };
  return { name: storage.key, storage: adapter, partialize: (state) => pickData<Data>(state, dataKeys) };
}
