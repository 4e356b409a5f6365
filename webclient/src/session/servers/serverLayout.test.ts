import { describe, expect, it } from 'vitest';
import { unverifiedTrust, type RealmServerEntry } from '../../stores/serverStore';
import { repairLayout } from './serverLayout';

const server = (url: string): RealmServerEntry => ({
  url,
  name: url,
  icon: null,
  token: null,
  info: null,
  prefs: { muted: false, badgeMode: 'all', mentionScope: 'everyone' },
  realmTrust: unverifiedTrust(),
});

const A = 'https://a.example';
const B = 'https://b.example';
const C = 'https://c.example';

describe('repairLayout', () => {
  it.each([
    ['no layout lists the servers in order', undefined, undefined, [A, B, C], []],
    ['duplicates and unknown servers are dropped', [{ type: 'server', url: B }, { type: 'server', url: B }, { type: 'server', url: 'https://gone.example' }], [], [B, A, C], []],
    [
      'a server in a folder is not listed again at the top level',
      [{ type: 'server', url: A }, { type: 'folder', folderId: 'f' }],
      [{ id: 'f', name: 'Games', serverUrls: [A, B] }],
      ['folder:f', C],
      [['f', [A, B]]],
    ],
    ['a folder whose servers are all gone is dropped', [{ type: 'folder', folderId: 'f' }], [{ id: 'f', serverUrls: ['https://gone.example'] }], [A, B, C], []],
  ])('%s', (_name, layout, folders, expectedLayout, expectedFolders) => {
    const repaired = repairLayout([server(A), server(B), server(C)], layout, folders);
    expect(repaired.layout.map((item) => (item.type === 'server' ? item.url : `folder:${item.folderId}`))).toEqual(expectedLayout);
    expect(repaired.folders.map((folder) => [folder.id, folder.serverUrls])).toEqual(expectedFolders);
  });
});
