import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installFakeSockets } from '../../realtime/testing/fakeSocket';
import { useChannelStore } from '../../stores/channelStore';
import { LOCAL_KEYS } from '../../storage/keys';
import { loadRealmLists } from '../../session/realmContent';
import { deleteCategory, reorderCategories } from './categoryActions';
import { deleteChannel, moveChannelCategory, reorderChannels } from './channelActions';
import { setActiveChannel } from './activeChannel';
import { fakeRealm, REALM, status, type RealmChannel } from './testRealm';

const channel = (id: number, name: string, position: number, category_id: number | null = null): RealmChannel => ({ id, name, type: 'basic', position, category_id });

const threeChannels = () => [channel(1, 'general', 0), channel(2, 'random', 1), channel(3, 'news', 2)];
const listNames = () => useChannelStore.getState().channels.map((c) => c.name);
const lastChannels = () => JSON.parse(localStorage.getItem(LOCAL_KEYS.lastChannels) ?? '{}') as Record<string, string>;
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

let realm: ReturnType<typeof fakeRealm>;

beforeEach(() => {
  const { registry } = installFakeSockets();
  registry.open(REALM, 'token');
});
afterEach(() => realm?.stop());

describe('reordering', () => {
  it('sends one position update per channel in list order, then fetches the lists once', async () => {
    realm = fakeRealm(threeChannels());
    await loadRealmLists(REALM, true);
    realm.calls.length = 0;

    const result = await reorderChannels(REALM, ['3', '1', '2']);

    expect(result).toEqual({ ok: true, value: undefined });
    expect(realm.requests()).toEqual([
      { request: 'PATCH /api/channels/3', body: { position: 0 } },
      { request: 'PATCH /api/channels/1', body: { position: 1 } },
      { request: 'PATCH /api/channels/2', body: { position: 2 } },
      { request: 'GET /api/channels', body: undefined },
      { request: 'GET /api/categories', body: undefined },
    ]);
    expect(listNames()).toEqual(['news', 'general', 'random']);
  });

  it('waits for each update before sending the next', async () => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const channels = threeChannels();
    realm = fakeRealm(channels, [], {
      [`PATCH ${REALM}/api/channels/2`]: async (call) => {
        await held;
        return Object.assign(channels[1], call.body as object);
      },
    });
    const running = reorderChannels(REALM, ['2', '1']);
    await settle();
    expect(realm.requests().map((r) => r.request)).toEqual(['PATCH /api/channels/2']);
    release();
    await running;
    expect(realm.requests().map((r) => r.request)).toEqual(['PATCH /api/channels/2', 'PATCH /api/channels/1', 'GET /api/channels', 'GET /api/categories']);
  });

  it('stops at a refused update, says why, and still fetches the lists once', async () => {
    realm = fakeRealm(threeChannels(), [], { [`PATCH ${REALM}/api/channels/1`]: () => status(403, { error: 'Missing permission' }) });
    const result = await reorderChannels(REALM, ['3', '1', '2']);
    expect(result).toEqual({ ok: false, error: 'Missing permission' });
    expect(realm.requests().map((r) => r.request)).toEqual(['PATCH /api/channels/3', 'PATCH /api/channels/1', 'GET /api/channels', 'GET /api/categories']);
  });

  it('orders categories the same way', async () => {
    realm = fakeRealm([], [{ id: 7, name: 'Text', position: 0 }, { id: 8, name: 'Voice', position: 1 }]);
    await reorderCategories(REALM, ['8', '7']);
    expect(realm.requests()).toEqual([
      { request: 'PATCH /api/categories/8', body: { position: 0 } },
      { request: 'PATCH /api/categories/7', body: { position: 1 } },
      { request: 'GET /api/channels', body: undefined },
      { request: 'GET /api/categories', body: undefined },
    ]);
    expect(useChannelStore.getState().categories.map((c) => c.name)).toEqual(['Voice', 'Text']);
  });
});

describe('deleting a channel', () => {
  it.each([
    { case: 'the open one: the first channel left opens', deleted: '1', open: '1', thenOpen: '2' },
    { case: 'the open one in the middle: the first channel left opens', deleted: '2', open: '2', thenOpen: '1' },
    { case: 'another one: the open channel stays', deleted: '3', open: '2', thenOpen: '2' },
  ])('$case', async ({ deleted, open, thenOpen }) => {
    realm = fakeRealm(threeChannels());
    await loadRealmLists(REALM, true);
    useChannelStore.getState().setActiveChannelId(open);
    localStorage.setItem(LOCAL_KEYS.lastChannels, JSON.stringify({ [REALM]: open, 'http://other.test': '9' }));

    const result = await deleteChannel(REALM, deleted);
    await settle();

    expect(result.ok).toBe(true);
    expect(useChannelStore.getState().channels.map((c) => c.id)).not.toContain(deleted);
    expect(useChannelStore.getState().activeChannelId).toBe(thenOpen);
    expect(lastChannels()).toEqual({ [REALM]: thenOpen, 'http://other.test': '9' });
  });

  it('leaves nothing open when the last channel goes', async () => {
    realm = fakeRealm([channel(1, 'only', 0)]);
    await loadRealmLists(REALM, true);
    useChannelStore.getState().setActiveChannelId('1');
    await deleteChannel(REALM, '1');
    expect(useChannelStore.getState().activeChannelId).toBeNull();
  });

  it('keeps everything as it was when the realm refuses', async () => {
    realm = fakeRealm(threeChannels(), [], { [`DELETE ${REALM}/api/channels/1`]: () => status(403, { error: 'Missing permission' }) });
    await loadRealmLists(REALM, true);
    useChannelStore.getState().setActiveChannelId('1');
    realm.calls.length = 0;

    expect(await deleteChannel(REALM, '1')).toEqual({ ok: false, error: 'Missing permission' });
    expect(useChannelStore.getState().activeChannelId).toBe('1');
    expect(realm.requests().map((r) => r.request)).toEqual(['DELETE /api/channels/1']);
  });
});

describe('categories', () => {
  it('deleting one brings its channels back without a category', async () => {
    realm = fakeRealm([channel(1, 'general', 0, 7)], [{ id: 7, name: 'Text', position: 0 }]);
    await loadRealmLists(REALM, true);
    await deleteCategory(REALM, '7');
    expect(useChannelStore.getState().categories).toEqual([]);
    expect(useChannelStore.getState().channels[0].categoryId).toBeNull();
  });

  it('moving a channel sends the category id as the realm stores it', async () => {
    realm = fakeRealm([channel(1, 'general', 0)], [{ id: 7, name: 'Text', position: 0 }]);
    await moveChannelCategory(REALM, '1', '7');
    await moveChannelCategory(REALM, '1', null);
    expect(realm.requests().filter((r) => r.request.startsWith('PATCH'))).toEqual([
      { request: 'PATCH /api/channels/1', body: { categoryId: 7 } },
      { request: 'PATCH /api/channels/1', body: { categoryId: null } },
    ]);
  });
});

describe('opening a channel', () => {
  it('remembers it for the realm, clears its counts and marks it read', async () => {
    realm = fakeRealm(threeChannels());
    useChannelStore.setState({ unread: { '2': 4 }, mentions: { '2': 1 } });
    const before = Math.floor(Date.now() / 1000);

    setActiveChannel(REALM, '2');
    await settle();

    const state = useChannelStore.getState();
    expect(state.activeChannelId).toBe('2');
    expect([state.unread['2'], state.mentions['2']]).toEqual([0, 0]);
    expect(lastChannels()).toEqual({ [REALM]: '2' });
    const [patch] = realm.requests();
    expect(patch.request).toBe('PATCH /api/channels/2/prefs');
    expect((patch.body as { lastReadAt: number }).lastReadAt).toBeGreaterThanOrEqual(before);
    expect(state.channelPrefs['2'].lastReadAt).toBe((patch.body as { lastReadAt: number }).lastReadAt);
  });
});
