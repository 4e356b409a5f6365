import { useServerStore } from '../../stores/serverStore';
import { persistServers } from './serverListSync';
import { goHome } from './switchServer';

/** Drops a realm from the list, its layout place and its folder. */
export function removeServer(url: string): void {
  const store = useServerStore.getState();
  if (store.activeServerUrl === url) goHome();
  const serverStatus = { ...store.serverStatus };
  delete serverStatus[url];
  const snapshots = { ...useServerStore.getState().snapshots };
  delete snapshots[url];
  useServerStore.setState({
    servers: store.servers.filter((server) => server.url !== url),
    serverLayout: store.serverLayout.filter((item) => item.type !== 'server' || item.url !== url),
    serverFolders: store.serverFolders.map((folder) => ({ ...folder, serverUrls: folder.serverUrls.filter((entry) => entry !== url) })).filter((folder) => folder.serverUrls.length > 0),
    serverStatus,
    snapshots,
  });
  persistServers();
}
