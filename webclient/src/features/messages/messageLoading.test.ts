import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useAuthStore } from '../../stores/authStore';
import { listKeyOf, useMessageStore } from '../../stores/messageStore';
import { NETWORK_DOWN, stubHttp, type StubCall } from '../../test/httpStub';
import { loadLatestMessages, loadOlderMessages } from './messageLoading';

const REALM = 'http://realm.test';
const channel = { channelId: '5' };
const ids = () => (useMessageStore.getState().messagesByChannel['5'] ?? []).map((m) => Number(m.id));
const paging = (key = listKeyOf('5')) => ({ hasMore: useMessageStore.getState().hasMore[key], loading: useMessageStore.getState().loadingMore[key] });
const range = (from: number, to: number) => Array.from({ length: Math.max(0, to - from + 1) }, (_, i) => from + i);

/** A realm holding messages 1..size that answers pages as the service does: the newest `limit` before `before`, oldest first. */
function realmWithHistory(size: number, path = '/api/messages/5', extra: Record<string, unknown> = {}) {
  const befores: Array<number | undefined> = [];
  const answer = ({ config }: StubCall) => {
    const { limit, before } = config.params as { limit: number; before?: number };
    befores.push(before);
    const older = range(1, size).filter((id) => before === undefined || id < before);
    return older.slice(-limit).map((id) => ({ id, channel_id: 5, user_id: 3, content: `m${id}`, created_at: 1_000 + id, ...extra }));
  };
  return { befores, answer, key: `GET ${REALM}${path}` };
}

let stop = () => {};
beforeEach(() => {
  useAuthStore.getState().patch({ serverUrl: REALM, token: 't', isAuthenticated: true, user: { id: '2', username: 'me', accountType: 'local' } });
});
afterEach(() => stop());

describe('paging a list backwards', () => {
  it.each([
    { size: 50, hasMore: true },
    { size: 49, hasMore: false },
    { size: 0, hasMore: false },
  ])('a first page from a history of $size says hasMore $hasMore', async ({ size, hasMore }) => {
    const realm = realmWithHistory(size);
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    expect(await loadLatestMessages(channel)).toEqual({ ok: true });
    expect(realm.befores).toEqual([undefined]);
    expect(ids()).toEqual(range(1, size));
    expect(paging()).toEqual({ hasMore, loading: false });
  });

  it('asks for the page before the oldest loaded message until a short page ends the history', async () => {
    const realm = realmWithHistory(120);
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    await loadLatestMessages(channel);
    await loadOlderMessages(channel);
    expect(paging().hasMore).toBe(true);
    await loadOlderMessages(channel);
    expect(paging().hasMore).toBe(false);
    expect(await loadOlderMessages(channel)).toEqual({ ok: false, reason: 'complete' });
    expect(realm.befores).toEqual([undefined, 71, 21]);
    expect(ids()).toEqual(range(1, 120));
  });

  it('opening the list again keeps the history paged in before, and where paging stopped', async () => {
    const realm = realmWithHistory(120);
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    await loadLatestMessages(channel);
    await loadOlderMessages(channel);
    await loadOlderMessages(channel);
    await loadLatestMessages(channel);
    expect(ids()).toEqual(range(1, 120));
    expect(paging().hasMore).toBe(false);
  });

  it('names the oldest confirmed message, not an unsent one of the user', async () => {
    const realm = realmWithHistory(120);
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    useMessageStore.getState().appendOptimistic({ id: 'n_x', client_nonce: 'n_x', status: 'failed', channel_id: '5', content: 'mine', created_at: 1 });
    await loadLatestMessages(channel);
    await loadOlderMessages(channel);
    expect(realm.befores).toEqual([undefined, 71]);
    expect(useMessageStore.getState().messagesByChannel['5'].at(-1)?.id).toBe('n_x');
  });

  it('a malformed entry is left out but still counts towards a full page', async () => {
    const realm = realmWithHistory(60);
    stop = stubHttp({ [realm.key]: (call) => [{ id: 'broken' }, ...(realm.answer(call) as unknown[]).slice(1)] }).stop;
    await loadLatestMessages(channel);
    expect(ids()).toEqual(range(12, 60));
    expect(paging().hasMore).toBe(true);
  });

  it('asks once while a page is on its way', async () => {
    const realm = realmWithHistory(120);
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    stop = stubHttp({ [realm.key]: async (call) => (realm.befores.length > 0 ? (await held, realm.answer(call)) : realm.answer(call)) }).stop;
    await loadLatestMessages(channel);
    const first = loadOlderMessages(channel);
    expect(paging().loading).toBe(true);
    expect(await loadOlderMessages(channel)).toEqual({ ok: false, reason: 'busy' });
    release();
    await first;
    expect(realm.befores).toEqual([undefined, 71]);
    expect(ids()).toEqual(range(21, 120));
  });

  it('a failed request is reported and lets the next one through', async () => {
    const realm = realmWithHistory(10);
    let down = true;
    stop = stubHttp({ [realm.key]: (call) => (down ? NETWORK_DOWN : realm.answer(call)) }).stop;
    expect(await loadLatestMessages(channel)).toMatchObject({ ok: false, reason: 'failed' });
    expect(paging().loading).toBe(false);
    down = false;
    expect(await loadLatestMessages(channel)).toEqual({ ok: true });
    expect(ids()).toEqual(range(1, 10));
  });

  it('pages a thread through its own endpoint with its own paging state', async () => {
    const realm = realmWithHistory(50, '/api/threads/9/messages', { thread_id: 9 });
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    await loadLatestMessages({ channelId: '5', threadId: '9' });
    expect(useMessageStore.getState().messagesByThread['9']).toHaveLength(50);
    expect(paging(listKeyOf('5', '9')).hasMore).toBe(true);
    expect(paging().hasMore).toBeUndefined();
  });

  it('marks the reactions of the signed-in user', async () => {
    const realm = realmWithHistory(1, '/api/messages/5', { reactions: [{ emoji: '👍', users: [2, 3], count: 2 }, { emoji: '🎉', users: [3], count: 1 }] });
    stop = stubHttp({ [realm.key]: realm.answer }).stop;
    await loadLatestMessages(channel);
    expect(useMessageStore.getState().messagesByChannel['5'][0].reactions?.map((r) => r.reacted)).toEqual([true, false]);
  });
});
