import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useThreadStore } from '../../stores/threadStore';
import { connectedRealm, REALM, tearDownRealm } from '../../realtime/testing/realmFixture';
import { serveRealm, signInLocal, stopServingRealm } from './testing/fakeRealm';
import { createForumPost, createThread, deleteThread, fetchForumPosts, openThread, setThreadArchived } from './threadOperations';

const thread = (id: number, fields: Record<string, unknown> = {}) => ({ id, channel_id: 5, name: `thread ${id}`, created_by: 7, created_at: 1_000 + id, archived: 0, ...fields });
const store = () => useThreadStore.getState();
const ids = (list: { id: unknown }[] | undefined) => (list ?? []).map((t) => t.id);

describe('thread operations', () => {
  let realm: ReturnType<typeof connectedRealm>;
  beforeEach(() => {
    realm = connectedRealm();
    signInLocal();
  });
  afterEach(() => {
    stopServingRealm();
    tearDownRealm();
  });

  describe('createThread', () => {
    it('puts the new thread first in its channel and opens it', async () => {
      store().setThreads('5', [thread(1), thread(2)]);
      const http = serveRealm({ 'POST /api/threads': { status: 201, data: thread(9, { parent_message_id: 40 }) } });

      const result = await createThread(REALM, '5', 40, 'Plans');

      expect(result).toMatchObject({ ok: true, value: { id: 9 } });
      expect(http.calls).toEqual([{ key: 'POST /api/threads', params: {}, body: { channelId: '5', messageId: 40, name: 'Plans' } }]);
      expect(ids(store().threadsByChannel['5'])).toEqual([9, 1, 2]);
      expect(store().activeThreadId).toBe('9');
    });

    it('a message that already has a thread gets that thread back once, moved to the front', async () => {
      store().setThreads('5', [thread(1), thread(2)]);
      serveRealm({ 'POST /api/threads': { data: thread(2, { name: 'already there' }) } });

      await createThread(REALM, '5', 40, 'Plans');

      expect(ids(store().threadsByChannel['5'])).toEqual([2, 1]);
      expect(store().activeThread).toMatchObject({ id: 2, name: 'already there' });
    });

    it.each([
      ['a refusal', { status: 403, data: { error: 'Missing permission: CREATE_PUBLIC_THREADS' } }, 'Missing permission: CREATE_PUBLIC_THREADS'],
      ['an answer that is no thread', { status: 201, data: { ok: true } }, null],
    ])('%s changes nothing', async (_case, answer, error) => {
      store().setThreads('5', [thread(1)]);
      serveRealm({ 'POST /api/threads': answer });

      expect(await createThread(REALM, '5', 40, 'Plans')).toEqual({ ok: false, error });
      expect(ids(store().threadsByChannel['5'])).toEqual([1]);
      expect(store().activeThread).toBeNull();
    });
  });

  describe('deleteThread', () => {
    it('removes the open thread from its list and closes it', async () => {
      store().setThreads('5', [thread(1), thread(2)]);
      openThread(REALM, thread(2));
      const http = serveRealm({ 'DELETE /api/threads/2': { data: { ok: true } } });

      expect(await deleteThread(2)).toEqual({ ok: true, value: null });

      expect(http.keys()).toEqual(['DELETE /api/threads/2']);
      expect(ids(store().threadsByChannel['5'])).toEqual([1]);
      expect(store().activeThread).toBeNull();
      expect(store().activeThreadId).toBeNull();
    });

    it('leaves another open thread open, and a refused delete leaves everything', async () => {
      store().setThreads('5', [thread(1), thread(2)]);
      openThread(REALM, thread(1));
      serveRealm({ 'DELETE /api/threads/2': { data: { ok: true } }, 'DELETE /api/threads/1': { status: 403, data: { error: 'Others have replied' } } });

      await deleteThread(2);
      expect(store().activeThreadId).toBe('1');

      expect(await deleteThread(1)).toEqual({ ok: false, error: 'Others have replied' });
      expect(ids(store().threadsByChannel['5'])).toEqual([1]);
      expect(store().activeThreadId).toBe('1');
    });
  });

  it('archiving updates the thread in its list and in the open panel', async () => {
    store().setThreads('5', [thread(1)]);
    openThread(REALM, thread(1));
    serveRealm({ 'POST /api/threads/1/archive': { data: thread(1, { archived: 1 }) } });

    await setThreadArchived(1, true);

    expect(store().threadsByChannel['5'][0]).toMatchObject({ archived: 1 });
    expect(store().activeThread).toMatchObject({ id: 1, archived: 1 });
  });

  it('forum posts are fetched with archived ones included', async () => {
    const http = serveRealm({ 'GET /api/threads/forum': { data: [thread(3), { no: 'id' }, thread(4)] } });

    await fetchForumPosts('8');

    expect(http.calls[0].params).toEqual({ channelId: '8', archived: 1 });
    expect(ids(store().forumPostsByChannel['8'])).toEqual([3, 4]);
  });

  describe('createForumPost', () => {
    const attachments = [{ url: '/uploads/chat/a.png', mime: 'image/png', size: 10, thumbnailUrl: null }];

    it.each([
      ['a bare message', { id: 55, channel_id: 8, content: 'Body' }],
      ['a wrapped message', { message: { id: 55, channel_id: 8, content: 'Body' } }],
    ])('posts the message first, then the thread on that message (%s), and lists the post first', async (_case, messageAnswer) => {
      store().setForumPosts('8', [thread(3, { channel_id: 8 })]);
      const http = serveRealm({
        'POST /api/messages/forum': { status: 201, data: messageAnswer },
        'POST /api/threads': { status: 201, data: thread(12, { channel_id: 8, parent_message_id: 55, name: 'Title' }) },
      });

      const result = await createForumPost('8', 'Title', 'Body', '/uploads/chat/cover.png', attachments);

      expect(result).toMatchObject({ ok: true, value: { id: 12 } });
      expect(http.calls.map(({ key, body }) => [key, body])).toEqual([
        ['POST /api/messages/forum', { channelId: '8', content: 'Body', attachments }],
        ['POST /api/threads', { channelId: '8', messageId: 55, name: 'Title', coverImage: '/uploads/chat/cover.png' }],
      ]);
      expect(ids(store().forumPostsByChannel['8'])).toEqual([12, 3]);
    });

    it('makes no thread when the message was refused, and lists nothing', async () => {
      const http = serveRealm({ 'POST /api/messages/forum': { status: 403, data: { error: 'Missing permission: CREATE_POST_IN_FORUMS' } } });

      expect(await createForumPost('8', 'Title', 'Body', null, [])).toEqual({ ok: false, error: 'Missing permission: CREATE_POST_IN_FORUMS' });
      expect(http.keys()).toEqual(['POST /api/messages/forum']);
      expect(store().forumPostsByChannel['8']).toBeUndefined();
    });

    it('a post whose broadcast came first is listed once', async () => {
      serveRealm({
        'POST /api/messages/forum': { data: { id: 55 } },
        'POST /api/threads': () => {
          realm.socket.serverSays('forum:created', thread(12, { channel_id: 8 }));
          return { data: thread(12, { channel_id: 8 }) };
        },
      });

      await createForumPost('8', 'Title', 'Body', null, []);

      expect(ids(store().forumPostsByChannel['8'])).toEqual([12]);
    });
  });
});
