import { LOCAL_KEYS } from '../storage/keys';
import { readJson } from '../storage/webStorage';
import { defineStore } from './defineStore';

export type DockSide = 'left' | 'right' | 'top' | 'bottom';

export interface PinnedItemsData {
  channels: Array<Record<string, unknown>>;
  dms: string[];
  groups: string[];
  dockSide: DockSide;
  locked: boolean;
  rotated: boolean;
}

const DOCK_SIDES: DockSide[] = ['left', 'right', 'top', 'bottom'];

export const initialPinnedItemsState = (): PinnedItemsData => {
  const stored = readJson<Partial<PinnedItemsData>>('local', LOCAL_KEYS.pinnedItems) ?? {};
  const stringsOnly = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);
  return {
    channels: Array.isArray(stored.channels) ? stored.channels : [],
    dms: stringsOnly(stored.dms),
    groups: stringsOnly(stored.groups),
    dockSide: DOCK_SIDES.includes(stored.dockSide as DockSide) ? (stored.dockSide as DockSide) : 'bottom',
    locked: stored.locked === true,
    rotated: stored.rotated === true,
  };
};

export const usePinnedItemsStore = defineStore(initialPinnedItemsState, () => ({}));
