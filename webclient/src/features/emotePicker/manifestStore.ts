// Per source, what the picker knows of its manifest. Kept for the page's life; a retry
// forgets a source's state and asks again.
import { realmExpressionManifest } from '../../api/endpoints/emotePicker';
import { myPersonalExpressionsManifest } from '../../api/endpoints/personalExpressions';
import { errorText } from '../../api/httpClient';
import { defineStore } from '../../stores/defineStore';
import { manifestItems } from './model/expressions';
import { PERSONAL_SOURCE, type PickerSource } from './model/sources';
import { httpOrigin, type LoadedRealmNames } from '../markup';

export interface ManifestState {
  loading: boolean;
  data: Record<string, unknown> | null;
  /** The service's error text, '' for a failure without one, null while nothing failed. */
  error: string | null;
}

interface ManifestData {
  bySource: Record<string, ManifestState>;
  /** Realm addresses in the order their manifests first loaded. */
  loadOrder: string[];
  /** The source the user chose last, for the next opening. */
  lastSelected: string | null;
}

export const usePickerManifests = defineStore(
  (): ManifestData => ({ bySource: {}, loadOrder: [], lastSelected: null }),
  (set) => ({
    select: (lastSelected: string) => set({ lastSelected }),
    setState: (url: string, state: ManifestState) =>
      set((current) => ({
        bySource: { ...current.bySource, [url]: state },
        loadOrder: state.data && url !== PERSONAL_SOURCE && !current.loadOrder.includes(url) ? [...current.loadOrder, url] : current.loadOrder,
      })),
    forget: (url: string) =>
      set((current) => {
        const bySource = { ...current.bySource };
        delete bySource[url];
        return { bySource };
      }),
  }),
);

const fetchManifest = (source: PickerSource) => (source.isPersonal ? myPersonalExpressionsManifest() : realmExpressionManifest(source.url));

/** Loads a source's manifest unless it is loading or loaded; `again` also refreshes a loaded one. */
export async function loadManifest(source: PickerSource, again = false): Promise<void> {
  if (source.isDefault) return;
  const store = usePickerManifests.getState();
  const known = store.bySource[source.url];
  if (known?.loading || (known?.data && !again)) return;
  store.setState(source.url, { loading: true, data: known?.data ?? null, error: null });
  try {
    const data = await fetchManifest(source);
    usePickerManifests.getState().setState(source.url, { loading: false, data: data && typeof data === 'object' ? data : {}, error: null });
  } catch (thrown) {
    usePickerManifests.getState().setState(source.url, { loading: false, data: null, error: errorText(thrown, '') });
  }
}

export function retryManifest(source: PickerSource): Promise<void> {
  usePickerManifests.getState().forget(source.url);
  return loadManifest(source);
}

/**
 * The realms whose manifests the picker has loaded, first loaded first, with their names: a
 * direct or group message rewrites a bare code to the origin form of the first realm that has it.
 */
export function loadedRealmNames(): LoadedRealmNames[] {
  const { bySource, loadOrder } = usePickerManifests.getState();
  return loadOrder.flatMap((url) => {
    const data = bySource[url]?.data;
    const origin = httpOrigin(url);
    if (!data || !origin) return [];
    const names = (tab: 'emojis' | 'stickers') => new Set(manifestItems(data, origin, tab).map((item) => item.name));
    return [{ origin, emotes: names('emojis'), stickers: names('stickers') }];
  });
}
