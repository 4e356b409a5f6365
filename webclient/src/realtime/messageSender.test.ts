import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useMessageStore } from '../stores/messageStore';
import { dismissFailedMessage, retryMessage, SEND_TIMEOUT_MS, sendMessage } from './messageSender';
import { CLIENT_NONCE_PATTERN } from './nonce';
import { connectedRealm, tearDownRealm } from './testing/realmFixture';

const me = { userId: 'u1', username: 'wren' };
const channelList = () => useMessageStore.getState().messagesByChannel['5'] ?? [];
const echo = (nonce: string | null, fields: Record<string, unknown> = {}) => ({
  id: 100,
  channel_id: 5,
  thread_id: null,
  user_id: 'u1',
  username: 'wren',
  content: 'hello',
  created_at: Math.floor(Date.now() / 1000),
  client_nonce: nonce,
  attachments: [],
  reactions: [],
  ...fields,
});

describe('optimistic sending', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    tearDownRealm();
    vi.useRealTimers();
  });

  it('shows the message at once and sends it with its nonce', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello', replyToId: '9' }, me);
    expect(nonce).toMatch(CLIENT_NONCE_PATTERN);
    expect(channelList()).toMatchObject([{ id: nonce, client_nonce: nonce, status: 'sending', content: 'hello', user_id: 'u1', edited: 0, message_type: 'user' }]);
    expect(socket.emitsOf('message:send')).toEqual([
      {
        channelId: '5',
        content: 'hello',
        attachments: [],
        threadId: null,
        replyToId: '9',
        forwardFromId: null,
        nsfwTags: [],
        voice_expires_at: null,
        scheduled_at: null,
        client_nonce: nonce,
      },
    ]);
  });

  it('copies the first attachment into the flat fields and puts a thread message in its thread', () => {
    connectedRealm();
    const attachment = { url: '/uploads/a.png', mime: 'image/png', size: 10, thumbnailUrl: null };
    sendMessage({ channelId: '5', content: '', attachments: [attachment], threadId: '44' }, me);
    expect(channelList()).toEqual([]);
    expect(useMessageStore.getState().messagesByThread['44']).toMatchObject([
      { attachment_url: '/uploads/a.png', attachment_type: 'image/png', attachment_size: 10, thread_id: '44' },
    ]);
  });

  it('is replaced by its broadcast and then never fails', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    socket.serverSays('message:new', echo(nonce));
    vi.advanceTimersByTime(SEND_TIMEOUT_MS + 1);
    expect(channelList()).toHaveLength(1);
    expect(channelList()[0]).toMatchObject({ id: 100 });
    expect(channelList()[0].status).toBeUndefined();
  });

  it('turns failed after 12 seconds without a broadcast, not before', () => {
    connectedRealm();
    sendMessage({ channelId: '5', content: 'hello' }, me);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS - 1);
    expect(channelList()[0].status).toBe('sending');
    vi.advanceTimersByTime(1);
    expect(channelList()[0].status).toBe('failed');
  });

  it('fails at once when no socket is open', () => {
    const { registry } = connectedRealm();
    registry.forgetAll();
    sendMessage({ channelId: '5', content: 'hello' }, me);
    expect(channelList()[0].status).toBe('failed');
  });

  it('a broadcast that comes after the failure still replaces the failed copy', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS);
    socket.serverSays('message:new', echo(nonce));
    expect(channelList()).toEqual([expect.objectContaining({ id: 100, client_nonce: nonce })]);
    expect(channelList()[0].status).toBeUndefined();
  });

  it('a retry resends under the same nonce and its echoes never duplicate the message', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS);
    retryMessage(nonce);
    expect(channelList()[0].status).toBe('sending');
    const sends = socket.emitsOf('message:send') as Array<{ client_nonce: string }>;
    expect(sends.map((s) => s.client_nonce)).toEqual([nonce, nonce]);
    // The first send went through after all, and the realm answers the retry with the same message.
    socket.serverSays('message:new', echo(nonce));
    socket.serverSays('message:new', echo(nonce));
    vi.advanceTimersByTime(SEND_TIMEOUT_MS * 2);
    expect(channelList()).toHaveLength(1);
    expect(channelList()[0]).toMatchObject({ id: 100 });
    expect(channelList()[0].status).toBeUndefined();
  });

  it('a retried message fails again after another 12 seconds', () => {
    connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS);
    retryMessage(nonce);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS - 1);
    expect(channelList()[0].status).toBe('sending');
    vi.advanceTimersByTime(1);
    expect(channelList()[0].status).toBe('failed');
  });

  it('a retry after the broadcast already arrived sends nothing', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    socket.serverSays('message:new', echo(nonce));
    retryMessage(nonce);
    expect(socket.emitsOf('message:send')).toHaveLength(1);
    expect(channelList()).toHaveLength(1);
  });

  it('a failed message whose send is no longer known is removed on retry', () => {
    connectedRealm();
    const nonce = 'n_abc_12345678';
    useMessageStore.getState().appendOptimistic({ id: nonce, client_nonce: nonce, status: 'failed', channel_id: '5', content: 'old', created_at: 1 });
    retryMessage(nonce);
    expect(channelList()).toEqual([]);
  });

  it('dismissing removes the failed copy and a late broadcast then adds the message once', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'hello' }, me);
    vi.advanceTimersByTime(SEND_TIMEOUT_MS);
    dismissFailedMessage(nonce);
    expect(channelList()).toEqual([]);
    socket.serverSays('message:new', echo(nonce));
    socket.serverSays('message:new', echo(nonce));
    expect(channelList().map((m) => m.id)).toEqual([100]);
  });

  it('an own broadcast without nonce replaces the copy with the same text', () => {
    const { socket } = connectedRealm();
    sendMessage({ channelId: '5', content: 'hello' }, me);
    socket.serverSays('message:new', echo(null));
    expect(channelList().map((m) => m.id)).toEqual([100]);
  });

  it('a scheduled message goes out without an optimistic copy', () => {
    const { socket } = connectedRealm();
    const nonce = sendMessage({ channelId: '5', content: 'later', scheduledAt: 2_000_000_000 }, me);
    expect(channelList()).toEqual([]);
    expect(socket.emitsOf('message:send')).toEqual([expect.objectContaining({ scheduled_at: 2_000_000_000, client_nonce: nonce })]);
    socket.serverSays('message:scheduled', echo(nonce, { id: 300, content: 'later', scheduled_at: 2_000_000_000 }));
    socket.serverSays('message:scheduled', echo(nonce, { id: 300, content: 'later', scheduled_at: 2_000_000_000 }));
    expect(useMessageStore.getState().scheduledByChannel['5'].map((m) => m.id)).toEqual([300]);
    socket.serverSays('message:new', echo(nonce, { id: 300, content: 'later' }));
    socket.serverSays('message:new', echo(nonce, { id: 300, content: 'later' }));
    expect(useMessageStore.getState().scheduledByChannel['5']).toEqual([]);
    expect(channelList().map((m) => m.id)).toEqual([300]);
  });
});
