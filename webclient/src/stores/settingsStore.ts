import { DEFAULT_SETTINGS, type Settings } from '../settings/defaults';
import { normalizeSettings } from '../settings/normalize';
import { loadSettings, saveSettings } from '../settings/persistence';
import { LOCAL_KEYS } from '../storage/keys';
import { removeItem } from '../storage/webStorage';
import { defineStore } from './defineStore';

export interface SettingsData {
  settings: Settings;
}

const initialSettings = (): Settings => normalizeSettings({ ...DEFAULT_SETTINGS });

export const useSettingsStore = defineStore(
  (): SettingsData => ({ settings: initialSettings() }),
  (set) => ({
    updateSettings: (patch: Partial<Settings>) => set((state) => ({ settings: normalizeSettings({ ...state.settings, ...patch }) })),
    setSetting: <K extends keyof Settings>(key: K, value: Settings[K]) =>
      set((state) => ({ settings: normalizeSettings({ ...state.settings, [key]: value }) })),
  }),
  {
    storage: {
      key: LOCAL_KEYS.settings,
      read: () => ({ settings: loadSettings() }),
      write: (data) => saveSettings(data.settings),
      remove: () => removeItem('local', LOCAL_KEYS.settings),
    },
  },
);

export type SettingsState = ReturnType<typeof useSettingsStore.getState>;

/** Reads the settings outside React (boot code, sound player). */
export const getSettings = (): Settings => useSettingsStore.getState().settings;
