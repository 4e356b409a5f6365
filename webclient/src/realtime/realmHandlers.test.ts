import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useChannelStore } from '../stores/channelStore';
import { useMemberStore } from '../stores/memberStore';
import { useMessageStore } from '../stores/messageStore';
import { useTheaterStore } from '../stores/theaterStore';
import { useThreadStore } from '../stores/threadStore';
import { useUIStore } from '../stores/uiStore';
import { useVoiceStore } from '../stores/voiceStore';
import { TYPING_INDICATOR_MS } from './realmStateHandlers';
import { connectedRealm, tearDownRealm } from './testing/realmFixture';

const message = (fields: Record<string, unknown> = {}) => ({ id: 1, channel_id: 5, user_id: 'u2', username: 'finch', content: 'hi', created_at: 1_000, ...fields });

/** Every store the realm handlers write, as plain data. */
const storeSnapshot = () =>
  JSON.stringify([
    useMessageStore.getState(),
    useChannelStore.getState(),
    useMemberStore.getState(),
    useThreadStore.getState(),
    useVoiceStore.getState(),
    useTheaterStore.getState(),
  ]);

describe('realm event handlers', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    tearDownRealm();
    vi.useRealTimers();
  });

  describe('malformed or unexpected payloads are ignored with a debug line', () => {
    it.each([
      ['message:new', null],
      ['message:new', 'text'],
      ['message:new', message({ id: undefined })],
      ['message:new', message({ channel_id: { id: 5 } })],
      ['message:new', message({ created_at: '1000' })],
      ['message:new', message({ content: 42 })],
      ['message:new', message({ attachments: 'a.png' })],
      ['message:new', message({ reactions: [{ emoji: 1, users: [] }] })],
      ['message:new', message({ thread_id: {} })],
      ['message:new', message({ channel_id: 999 })],
      ['message:scheduled', message({ channel_id: 999 })],
      ['message:edited', { messageId: 1 }],
      ['message:edited', { messageId: 1, content: ['x'] }],
      ['message:deleted', { channelId: 5 }],
      ['message:reaction:update', { messageId: 1, reactions: 'many' }],
      ['message:reaction:update', { messageId: 1 }],
      ['presence:update', { users: [] }],
      ['typing:update', { userId: 'u2', typing: 'yes' }],
      ['channel:list', { channels: [] }],
      ['category:list', 'none'],
      ['server:info', []],
      ['forum:created', { id: 3 }],
      ['forum:deleted', { channel_id: 5 }],
      ['voice:users', { users: [] }],
      ['voice:room-count', { channelId: 5, count: -1 }],
      ['voice:room-sync', { channelId: 5, users: 'all' }],
      ['voice:live-sync', { channelId: 5 }],
      ['theater:reaction', null],
    ])('%s %j', (event, payload) => {
      const { socket, log, host } = connectedRealm();
      useMessageStore.getState().setChannelMessages('5', [message({ id: 1 })]);
      const before = storeSnapshot();
      expect(() => socket.serverSays(event, payload)).not.toThrow();
      expect(storeSnapshot()).toBe(before);
      expect(log.mock.calls.map(([line]) => String(line))).toContainEqual(expect.stringContaining(`${event} ignored`));
      expect(host.onServerInfo).not.toHaveBeenCalled();
    });

    it('a handler that throws is caught and logged', () => {
      const { socket, log, host } = connectedRealm();
      host.onPermissionsChanged.mockImplementation(() => {
        throw new Error('boom');
      });
      expect(() => socket.serverSays('permissions:changed')).not.toThrow();
      expect(log).toHaveBeenCalledWith('permissions:changed handler failed', expect.any(Error));
    });
  });

  describe('incoming messages in the shown realm', () => {
    it('a message in another channel counts one unread and plays the in-server sound; a burst 5 s later does neither', () => {
      const { socket, playSound } = connectedRealm();
      socket.serverSays('message:new', message({ channel_id: 6, created_at: 1_000 }));
      socket.serverSays('message:new', message({ id: 2, channel_id: 6, created_at: 1_005 }));
      expect(useMessageStore.getState().messagesByChannel['6'].map((m) => m.id)).toEqual([1, 2]);
      expect(useChannelStore.getState().unread['6']).toBe(1);
      expect(playSound).toHaveBeenCalledTimes(1);
      expect(playSound).toHaveBeenCalledWith('message-in-server', 60);
    });

    it('a message in the channel on screen at the bottom marks it read instead of counting', () => {
      const { socket, host } = connectedRealm();
      useChannelStore.setState({ unread: { '5': 3 }, mentions: { '5': 1 } });
      socket.serverSays('message:new', message());
      expect(host.markChannelRead).toHaveBeenCalledWith('http://realm.test', '5', expect.any(Number));
      expect(useChannelStore.getState().unread['5']).toBe(0);
      expect(useChannelStore.getState().mentions['5']).toBe(0);
    });

    it('scrolled up in the channel on screen, the message counts', () => {
      const { socket, host } = connectedRealm();
      useChannelStore.getState().setAtBottom('5', false);
      socket.serverSays('message:new', message());
      expect(host.markChannelRead).not.toHaveBeenCalled();
      expect(useChannelStore.getState().unread['5']).toBe(1);
    });

    it.each([
      ['own', message({ user_id: 'u1' })],
      ['system', message({ message_type: 'system' })],
      ['thread', message({ thread_id: 44 })],
    ])('an %s message is stored but not counted', (_kind, payload) => {
      const { socket, playSound } = connectedRealm();
      socket.serverSays('message:new', { ...payload, channel_id: 6 });
      expect(useChannelStore.getState().unread['6']).toBeUndefined();
      expect(playSound).not.toHaveBeenCalled();
    });

    it.each([
      ['@wren hello', 'everyone', false, 1, 'message-mention'],
      ['hello @WREN!', 'everyone', false, 1, 'message-mention'],
      ['mail@wren.test', 'everyone', false, 0, 'message-in-server'],
      ['@wrennie', 'everyone', false, 0, 'message-in-server'],
      ['@everyone look', 'everyone', false, 1, 'message-everyone'],
      ['@everyone look', 'mentions', false, 0, 'message-in-server'],
      ['@wren hello', 'everyone', true, 0, 'message-mention'],
    ])('%j with scope %s (central %s) counts %d mentions and plays %s', (content, scope, central, mentions, sound) => {
      const { socket, playSound } = connectedRealm({ mentionScope: scope, user: { id: 'u1', username: 'wren', centralAccount: central } });
      socket.serverSays('message:new', message({ channel_id: 6, content }));
      expect(useChannelStore.getState().mentions['6'] ?? 0).toBe(mentions);
      expect(playSound).toHaveBeenCalledWith(sound, 60);
    });

    it('edits, reactions and deletion reach the stored message', () => {
      const { socket } = connectedRealm();
      socket.serverSays('message:new', message({ id: 1 }));
      socket.serverSays('message:edited', { messageId: 1, content: 'edited text', threadId: null, embeds_enabled: 0 });
      socket.serverSays('message:reaction:update', { messageId: '1', threadId: null, reactions: [{ emoji: '👍', users: ['u1', 'u2'] }, { emoji: '🎉', users: ['u2'], count: 1 }] });
      expect(useMessageStore.getState().messagesByChannel['5'][0]).toMatchObject({
        content: 'edited text',
        edited: 1,
        embeds_enabled: 0,
        reactions: [
          { emoji: '👍', count: 2, reacted: true },
          { emoji: '🎉', count: 1, reacted: false },
        ],
      });
      socket.serverSays('message:deleted', { messageId: 1, channelId: 5, threadId: null });
      expect(useMessageStore.getState().messagesByChannel['5']).toEqual([]);
    });

    it('thread messages are edited and deleted in their thread', () => {
      const { socket } = connectedRealm();
      socket.serverSays('message:new', message({ id: 1, thread_id: 44 }));
      socket.serverSays('message:edited', { messageId: 1, content: 'x', threadId: 44 });
      expect(useMessageStore.getState().messagesByThread['44'][0].content).toBe('x');
      socket.serverSays('message:deleted', { messageId: 1, threadId: 44 });
      expect(useMessageStore.getState().messagesByThread['44']).toEqual([]);
    });
  });

  it('typing shows for the channel on screen and clears itself 3 seconds after the last update', () => {
    const { socket } = connectedRealm();
    socket.serverSays('typing:update', { channelId: 5, userId: 'u2', username: 'finch', typing: true });
    socket.serverSays('typing:update', { channelId: 6, userId: 'u3', username: 'robin', typing: true });
    socket.serverSays('typing:update', { channelId: 5, userId: 'u1', username: 'wren', typing: true });
    expect(useMemberStore.getState().typingUsers['5']).toEqual(['finch']);
    vi.advanceTimersByTime(2_000);
    socket.serverSays('typing:update', { channelId: 5, userId: 'u2', username: 'finch', typing: true });
    vi.advanceTimersByTime(TYPING_INDICATOR_MS - 1);
    expect(useMemberStore.getState().typingUsers['5']).toEqual(['finch']);
    vi.advanceTimersByTime(1);
    expect(useMemberStore.getState().typingUsers['5']).toEqual([]);
  });

  it('channel and category lists are applied sorted by position, in the stores\' shape', () => {
    const { socket } = connectedRealm();
    socket.serverSays('channel:list', [
      { id: 2, name: 'b', type: 'basic', position: 2, category_id: 8 },
      { id: 1, name: 'a', type: 'basic', position: 1, category_id: null },
    ]);
    socket.serverSays('category:list', [
      { id: 9, name: 'later', position: 5 },
      { id: 8, name: 'first', position: 0 },
    ]);
    expect(useChannelStore.getState().channels.map((c) => [c.id, c.categoryId])).toEqual([
      ['1', null],
      ['2', '8'],
    ]);
    expect(useChannelStore.getState().categories.map((c) => c.id)).toEqual(['8', '9']);
  });

  it('kicked: record and prompt cleared, realm removed for a central user, alert shown', () => {
    const { socket, host } = connectedRealm({ user: { id: 'c1', username: 'wren', centralAccount: true } });
    localStorage.setItem('wrenhold.realtimeReconnect.v1', '{}');
    socket.serverSays('server:kicked', { removeServer: true, message: '' });
    expect(localStorage.getItem('wrenhold.realtimeReconnect.v1')).toBeNull();
    expect(host.removeRealm).toHaveBeenCalledWith('http://realm.test');
    expect(host.alert).toHaveBeenCalledWith('You were kicked from this server.');
  });

  describe('voice and theater', () => {
    it('members of the session channel are kept; events of other channels are not', () => {
      const { socket, playSound } = connectedRealm();
      useVoiceStore.getState().setPendingChannelId('5');
      socket.serverSays('voice:join:ok', { channelId: 5, users: [{ id: 'u1' }], you: { id: 'u1' }, startedAt: 10, liveUserIds: [] });
      expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: '5', users: { u1: { id: 'u1' } }, selfVoiceUserId: 'u1', voiceRoomStartedAt: { '5': 10 } });
      expect(playSound).toHaveBeenCalledWith('voice-user-joined', 60);
      socket.serverSays('voice:user-joined', { channelId: 6, user: { id: 'u9' } });
      socket.serverSays('voice:user-joined', { channelId: 5, user: { id: 'u2' } });
      socket.serverSays('voice:user-state', { channelId: 5, userId: 'u2', muted: true, deafened: false, serverMuted: true, serverDeafened: false });
      expect(useVoiceStore.getState().users).toEqual({ u1: { id: 'u1' }, u2: { id: 'u2', muted: true, deafened: false, serverMuted: true, serverDeafened: false } });
      expect(useVoiceStore.getState().roomUsersByChannel['5']).toHaveLength(2);
      socket.serverSays('voice:user-left', { channelId: 5, userId: 'u2' });
      expect(useVoiceStore.getState().users).toEqual({ u1: { id: 'u1' } });
    });

    it('a move by a moderator switches the session to the channel voice:users names', () => {
      const { socket } = connectedRealm();
      useVoiceStore.getState().setPendingChannelId('5');
      socket.serverSays('voice:join:ok', { channelId: 5, users: [{ id: 'u1' }], you: { id: 'u1' }, startedAt: 10, liveUserIds: [] });
      socket.serverSays('voice:users', { channelId: 8, users: [{ id: 'u1' }, { id: 'u3' }], you: { id: 'u1' }, startedAt: 20, liveUserIds: ['u3'] });
      expect(useVoiceStore.getState()).toMatchObject({ activeChannelId: '8', liveUserIdsByChannel: { '8': ['u3'] } });
      expect(Object.keys(useVoiceStore.getState().users)).toEqual(['u1', 'u3']);
    });

    it('voice:users for another channel is ignored while not in voice', () => {
      const { socket } = connectedRealm();
      socket.serverSays('voice:users', { channelId: 8, users: [{ id: 'u1' }], you: { id: 'u1' }, startedAt: 20, liveUserIds: [] });
      expect(useVoiceStore.getState().activeChannelId).toBeNull();
    });

    it('a failed join ends the session with the realm error or the fixed text', () => {
      const { socket } = connectedRealm();
      useVoiceStore.getState().setPendingChannelId('5');
      socket.serverSays('voice:join:failed', { channelId: 5 });
      expect(useVoiceStore.getState()).toMatchObject({ pendingChannelId: null, activeChannelId: null, error: 'Failed to join voice.' });
    });

    it.each([
      { error: 'Missing permission: connect_to_voice', text: 'You do not have permission to connect to this voice channel.', dialog: true },
      { error: 'MISSING PERMISSION: CONNECT_TO_VOICE', text: 'You do not have permission to connect to this voice channel.', dialog: true },
      { error: 'Channel is full', text: 'Channel is full', dialog: false },
    ])('voice:join:failed "$error" opens the permission dialog: $dialog', ({ error, text, dialog }) => {
      const { socket } = connectedRealm();
      useVoiceStore.getState().setPendingChannelId('5');
      socket.serverSays('voice:join:failed', { channelId: 5, error });
      expect(useVoiceStore.getState().error).toBe(text);
      expect(useUIStore.getState().activeModal).toEqual(dialog ? { id: 'VoicePermissionDialog', props: { channelId: '5' } } : null);
    });

    it('room counts feed the sidebar for any channel', () => {
      const { socket } = connectedRealm();
      socket.serverSays('voice:room-count', { channelId: 6, count: 3, startedAt: 99 });
      expect(useVoiceStore.getState().voiceCounts['6']).toBe(3);
      expect(useVoiceStore.getState().voiceRoomStartedAt['6']).toBe(99);
    });

    it('theater reactions get the id user-at once, and a kick leaves the theater', () => {
      const { socket } = connectedRealm();
      useTheaterStore.getState().setActiveChannelId('7');
      const reaction = { channelId: 7, userId: 'u2', emoji: '🍿', at: 1234 };
      socket.serverSays('theater:reaction', reaction);
      socket.serverSays('theater:reaction', reaction);
      expect(useTheaterStore.getState().reactions).toEqual([{ id: 'u2-1234', userId: 'u2', emoji: '🍿', at: 1234 }]);
      socket.serverSays('theater:kicked');
      expect(useTheaterStore.getState().activeChannelId).toBeNull();
    });
  });
});
