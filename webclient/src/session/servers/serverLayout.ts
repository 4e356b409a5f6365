import type { LayoutItem, RealmServerEntry, ServerFolder } from '../../stores/serverStore';

export const DEFAULT_FOLDER_COLOR = '#5865F2';

/**
 * Each server listed once across the layout and the folders, folders that lost all their
 * servers dropped, and servers nobody placed appended in list order.
 */
export function repairLayout(servers: RealmServerEntry[], layout: unknown, folders: unknown): { layout: LayoutItem[]; folders: ServerFolder[] } {
  const known = new Set(servers.map((server) => server.url));
  const placed = new Set<string>();
  const cleanFolders: ServerFolder[] = [];
  const folderIds = new Set<string>();
  for (const raw of Array.isArray(folders) ? folders : []) {
    if (!raw || typeof raw !== 'object' || typeof raw.id !== 'string' || folderIds.has(raw.id)) continue;
    const serverUrls = (Array.isArray(raw.serverUrls) ? raw.serverUrls : []).filter(
      (url: unknown): url is string => typeof url === 'string' && known.has(url) && !placed.has(url),
    );
    serverUrls.forEach((url: string) => placed.add(url));
    if (serverUrls.length === 0) continue;
    folderIds.add(raw.id);
    cleanFolders.push({
      id: raw.id,
      name: typeof raw.name === 'string' && raw.name.trim() !== '' ? raw.name : `Folder ${cleanFolders.length + 1}`,
      color: typeof raw.color === 'string' ? raw.color : DEFAULT_FOLDER_COLOR,
      serverUrls,
      isOpen: raw.isOpen !== false,
    });
  }
  const cleanLayout: LayoutItem[] = [];
  const folderPlaced = new Set<string>();
  for (const raw of Array.isArray(layout) ? layout : []) {
    if (raw?.type === 'server' && typeof raw.url === 'string' && known.has(raw.url) && !placed.has(raw.url)) {
      placed.add(raw.url);
      cleanLayout.push({ type: 'server', url: raw.url });
    } else if (raw?.type === 'folder' && folderIds.has(raw.folderId) && !folderPlaced.has(raw.folderId)) {
      folderPlaced.add(raw.folderId);
      cleanLayout.push({ type: 'folder', folderId: raw.folderId });
    }
  }
  for (const folder of cleanFolders) if (!folderPlaced.has(folder.id)) cleanLayout.push({ type: 'folder', folderId: folder.id });
  for (const server of servers) if (!placed.has(server.url)) cleanLayout.push({ type: 'server', url: server.url });
  return { layout: cleanLayout, folders: cleanFolders };
}
