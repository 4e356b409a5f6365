import { afterEach, describe, expect, it, vi } from 'vitest';
import { useCallStore } from '../stores/callStore';
import { useDMStore } from '../stores/dmStore';
import { useNotificationStore } from '../stores/notificationStore';
import { connectCentral, disconnectCentral, type CentralHost } from './centralConnection';
import { resetRealtime } from './index';
import { installFakeSockets } from './testing/fakeSocket';

const CENTRAL = 'http://central.test';

function central() {
  const { sockets } = installFakeSockets();
  const host = {
    centralOrigin: () => CENTRAL,
    centralToken: () => 'central-token',
    onCentralConnected: vi.fn(),
    runSessionCheck: vi.fn(),
    storeDirectMessage: vi.fn<CentralHost['storeDirectMessage']>(async () => ({ conversationId: 'c1', system: false })),
    onCentralEvent: vi.fn(),
  } satisfies CentralHost;
  const log = vi.fn();
  connectCentral(host, log);
  return { socket: sockets[0], host, log };
}

describe('central socket', () => {
  afterEach(() => {
    disconnectCentral({ centralOrigin: () => CENTRAL });
    resetRealtime();
  });

  it('registers for direct messages on every connect and tells the host which was a reconnect', () => {
    const { socket, host } = central();
    expect(socket.token).toBe('central-token');
    socket.serverSays('connect');
    socket.serverSays('disconnect', 'transport close');
    socket.serverSays('connect');
    expect(socket.emitsOf('dm:register')).toHaveLength(2);
    expect(host.onCentralConnected.mock.calls).toEqual([[false], [true]]);
  });

  it.each([
    ['Invalid token', 1],
    ['No token', 1],
    ['Removed from server', 0],
    ['xhr poll error', 0],
  ])('connect error %j runs the session check %d times', (message, checks) => {
    const { socket, host } = central();
    socket.serverSays('connect_error', new Error(message));
    expect(host.runSessionCheck).toHaveBeenCalledTimes(checks);
  });

  it('a direct message is stored, acknowledged as delivered and never breaks on bad input', async () => {
    const { socket, host, log } = central();
    socket.serverSays('dm:message', { id: 'm1', conversationId: 'c1' });
    await vi.waitFor(() => expect(socket.emitsOf('dm:delivered')).toEqual([{ messageId: 'm1' }]));
    expect(host.storeDirectMessage).toHaveBeenCalledWith({ id: 'm1', conversationId: 'c1' });
    socket.serverSays('dm:message', 'garbage');
    expect(log).toHaveBeenCalledWith('dm:message ignored: malformed', 'garbage');
    expect(socket.emitsOf('dm:delivered')).toHaveLength(1);
  });

  it.each([
    ['not stored', async () => null],
    ['failing to store', async () => Promise.reject(new Error('database closed'))],
  ])('a direct message %s is never acknowledged as delivered', async (_label, store) => {
    const { socket, host } = central();
    host.storeDirectMessage.mockImplementation(store);
    socket.serverSays('dm:message', { id: 'm2', conversationId: 'c1' });
    await vi.waitFor(() => expect(host.storeDirectMessage).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(socket.emitsOf('dm:delivered')).toEqual([]);
  });

  it.each([
    ['dm:delivery-ack', { messageId: 'm1' }, ['m1']],
    ['dm:sent', { messageId: 'm1', delivered: true }, ['m1']],
    ['dm:sent', { messageId: 'm1', delivered: false }, []],
    ['dm:sent', { delivered: true }, []],
  ])('%s %j marks delivered: %j', (event, payload, delivered) => {
    const { socket } = central();
    socket.serverSays(event, payload);
    expect(useDMStore.getState().deliveredIds).toEqual(delivered);
  });

  it('notifications are prepended once', () => {
    const { socket } = central();
    socket.serverSays('notification:new', { id: 1, kind: 'mention' });
    socket.serverSays('notification:new', { id: 2, kind: 'mention' });
    socket.serverSays('notification:new', { id: 2, kind: 'mention' });
    socket.serverSays('notification:new', { kind: 'no id' });
    expect(useNotificationStore.getState().notifications.map((n) => n.id)).toEqual([2, 1]);
  });

  it('call events move the call phase; a second incoming call does not replace the active one', () => {
    const { socket } = central();
    socket.serverSays('call:incoming', { callId: 'a' });
    expect(useCallStore.getState()).toMatchObject({ phase: 'incoming', callId: 'a' });
    socket.serverSays('call:accepted', { callId: 'a' });
    socket.serverSays('call:incoming', { callId: 'b' });
    expect(useCallStore.getState()).toMatchObject({ phase: 'active', callId: 'a' });
    socket.serverSays('call:ended', { callId: 'b' });
    expect(useCallStore.getState()).toMatchObject({ phase: 'active', callId: 'a' });
    socket.serverSays('call:ended', { callId: 'a' });
    expect(useCallStore.getState()).toMatchObject({ phase: 'idle', callId: null });
  });
});
