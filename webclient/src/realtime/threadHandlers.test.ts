import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useThreadStore } from '../stores/threadStore';
import { connectedRealm, tearDownRealm } from './testing/realmFixture';

const post = (id: number, fields: Record<string, unknown> = {}) => ({ id, channel_id: 8, name: `post ${id}`, created_at: 1_000 + id, ...fields });
const ids = (list: { id: unknown }[] | undefined) => (list ?? []).map((t) => t.id);
const store = () => useThreadStore.getState();

describe('thread and forum events', () => {
  let realm: ReturnType<typeof connectedRealm>;
  beforeEach(() => {
    realm = connectedRealm();
  });
  afterEach(() => tearDownRealm());

  it('forum:created lists a post first, and the same post again only once', () => {
    store().setForumPosts('8', [post(1)]);
    realm.socket.serverSays('forum:created', post(2));
    realm.socket.serverSays('forum:created', post(2, { name: 'echo' }));
    expect(ids(store().forumPostsByChannel['8'])).toEqual([2, 1]);
    expect(store().forumPostsByChannel['8'][0]).toMatchObject({ name: 'post 2' });
  });

  it('forum:deleted removes the post and closes it when it is open', () => {
    store().setForumPosts('8', [post(1), post(2)]);
    store().setActiveThread(post(2));
    realm.socket.serverSays('forum:deleted', { id: 2, channel_id: 8 });
    expect(ids(store().forumPostsByChannel['8'])).toEqual([1]);
    expect(store().activeThread).toBeNull();

    store().setActiveThread(post(1));
    realm.socket.serverSays('forum:deleted', { id: 99, channel_id: 8 });
    expect(store().activeThreadId).toBe('1');
  });

  it('thread:created lists a thread first in its channel once; the creator has it already', () => {
    store().setThreads('5', [post(1, { channel_id: 5 })]);
    realm.socket.serverSays('thread:created', post(3, { channel_id: 5 }));
    realm.socket.serverSays('thread:created', post(3, { channel_id: 5 }));
    expect(ids(store().threadsByChannel['5'])).toEqual([3, 1]);
  });

  it.each([
    ['thread:created', null],
    ['thread:created', { id: 3 }],
    ['thread:created', { id: {}, channel_id: 5 }],
    ['forum:created', { channel_id: 8 }],
  ])('%s with a malformed payload %j is ignored with a debug line', (event, payload) => {
    realm.socket.serverSays(event, payload);
    expect(store().threadsByChannel).toEqual({});
    expect(store().forumPostsByChannel).toEqual({});
    expect(realm.log).toHaveBeenCalledWith(expect.stringContaining(`${event} ignored`), payload);
  });
});
