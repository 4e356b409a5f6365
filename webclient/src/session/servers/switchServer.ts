import { plainHttp } from '../../api/httpClient';
import { isBlockedFromPage } from '../../api/pageSecurity';
import { useAuthStore } from '../../stores/authStore';
import { findServer, useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { LOCAL_KEYS } from '../../storage/keys';
import { removeItem, writeItem } from '../../storage/webStorage';
import { clearRealmStores, loadRealmLists, restoreSnapshot, saveSnapshot } from '../realmContent';
import { keepShownRealmAccount, showRealmAccount } from './realmAccount';
import { listedInfo } from './serverEntry';
import { copyCentralPictures } from './pictureCopy';

/**
 * Shows another joined realm. A realm whose identity changed opens the trust prompt instead;
 * an http realm on an https page is marked blocked and never contacted.
 */
export async function switchServer(url: string): Promise<void> {
  const entry = findServer(url);
  if (!entry) return;
  const ui = useUIStore.getState();
  if (entry.realmTrust.state === 'changed') {
    useUIStore.setState({ realmTrustPromptUrl: url });
    return;
  }
  if (isBlockedFromPage(url)) {
    useUIStore.setState({ sslBlockedServerUrl: url, connectionStatus: 'disconnected' });
    return;
  }
  const store = useServerStore.getState();
  if (store.activeServerUrl !== url) {
    keepShownRealmAccount(store.activeServerUrl);
    saveSnapshot(store.activeServerUrl);
    // Whatever the stores still hold without a shown realm belongs to no realm this one may show.
    if (!store.activeServerUrl) clearRealmStores();
    restoreSnapshot(url);
    showRealmAccount(url);
  }
  if (ui.sslBlockedServerUrl) useUIStore.setState({ sslBlockedServerUrl: null });
  store.setActiveServerUrl(url);
  writeItem('local', LOCAL_KEYS.activeServer, url);
  useAuthStore.getState().patch({ serverUrl: url, serverInfo: entry.info });
  void plainHttp
    .get<Record<string, unknown>>(`${url}/api/server`, { timeout: 10_000 })
    .then((response) => {
      if (!response.data) return;
      // The list keeps only the fields it needs; the screen gets the whole answer.
      useServerStore.getState().updateServer(url, { info: listedInfo(response.data), name: typeof response.data.name === 'string' ? response.data.name.slice(0, 1_024) : entry.name });
      if (useServerStore.getState().activeServerUrl === url) useAuthStore.getState().patch({ serverInfo: response.data });
    })
    .catch(() => undefined);
  void copyCentralPictures(url);
  await loadRealmLists(url).catch(() => undefined);
}

/** Back to the home view: the realm's stores are kept as a snapshot. */
export function goHome(): void {
  const store = useServerStore.getState();
  keepShownRealmAccount(store.activeServerUrl);
  saveSnapshot(store.activeServerUrl);
  showRealmAccount(null);
  store.setActiveServerUrl(null);
  removeItem('local', LOCAL_KEYS.activeServer);
  useAuthStore.getState().patch({ serverUrl: null, serverInfo: null });
}
