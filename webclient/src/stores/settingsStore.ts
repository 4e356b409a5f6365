import { create } from 'zustand';
import { persist, type PersistStorage } from 'zustand/middleware';
import { DEFAULT_SETTINGS, type Settings } from '../settings/defaults';
import { normalizeSettings } from '../settings/normalize';
import { loadSettings, saveSettings } from '../settings/persistence';
import { LOCAL_KEYS } from '../storage/keys';
import { removeItem } from '../storage/webStorage';
import { registerStoreReset } from './resetRegistry';

export interface SettingsState {
  settings: Settings;
  updateSettings: (patch: Partial<Settings>) => void;
  setSetting: <K extends keyof Settings>(key: K, value: Settings[K]) => void;
}

type PersistedSettings = Pick<SettingsState, 'settings'>;

// The stored value is the bare settings object (not zustand's { state, version }
// envelope) so the key stays readable by every build of the client.
const settingsStorage: PersistStorage<PersistedSettings> = {
  getItem: () => ({ state: { settings: loadSettings() }, version: 0 }),
  setItem: (_name, value) => saveSettings(value.state.settings),
  removeItem: () => removeItem('local', LOCAL_KEYS.settings),
};

const initialSettings = (): Settings => normalizeSettings({ ...DEFAULT_SETTINGS });

export const useSettingsStore = create<SettingsState>()(
  persist(
    (set) => ({
      settings: initialSettings(),
      updateSettings: (patch) => set((state) => ({ settings: normalizeSettings({ ...state.settings, ...patch }) })),
      setSetting: (key, value) =>
        set((state) => ({ settings: normalizeSettings({ ...state.settings, [key]: value }) })),
    }),
    {
      name: LOCAL_KEYS.settings,
      storage: settingsStorage,
      partialize: (state) => ({ settings: state.settings }),
    },
  ),
);

/** Reads the settings outside React (boot code, sound player). */
export const getSettings = (): Settings => useSettingsStore.getState().settings;

export function resetSettingsStore(): void {
  useSettingsStore.setState({ settings: initialSettings() });
}

registerStoreReset(resetSettingsStore);
