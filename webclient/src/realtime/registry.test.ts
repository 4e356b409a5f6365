import { describe, expect, it } from 'vitest';
import { createSocketRegistry } from './registry';
import { FakeSocket } from './testing/fakeSocket';

function registryWith(origins: string[], defaultOrigin: string | null) {
  const registry = createSocketRegistry((origin, token) => new FakeSocket(origin, token));
  origins.forEach((origin) => registry.open(origin, 't'));
  registry.setDefaultOrigin(defaultOrigin);
  return registry;
}

describe('socket registry lookup', () => {
  it.each([
    { name: 'by origin', origins: ['a', 'b'], def: 'a', ask: 'b', found: 'b' },
    { name: 'by an unknown origin', origins: ['a'], def: 'a', ask: 'zzz', found: null },
    { name: 'without origin: the default', origins: ['a', 'b'], def: 'b', ask: null, found: 'b' },
    { name: 'without origin or default: the only socket', origins: ['a'], def: null, ask: null, found: 'a' },
    { name: 'without origin or default among two: none', origins: ['a', 'b'], def: null, ask: null, found: null },
    { name: 'default without a socket, one socket: that one', origins: ['a'], def: 'gone', ask: null, found: 'a' },
    { name: 'nothing open', origins: [], def: 'a', ask: null, found: null },
  ])('$name', ({ origins, def, ask, found }) => {
    const socket = registryWith(origins, def).get(ask) as FakeSocket | null;
    expect(socket?.origin ?? null).toBe(found);
  });

  it('reopening an origin keeps its socket, takes the new token and connects it when down', () => {
    const registry = createSocketRegistry((origin, token) => new FakeSocket(origin, token));
    const first = registry.open('a', 'old');
    const again = registry.open('a', 'new');
    const socket = again.socket as FakeSocket;
    expect([first.created, again.created]).toEqual([true, false]);
    expect(again.socket).toBe(first.socket);
    expect(socket.token).toBe('new');
    expect(socket.connectCalls).toBe(1);
    socket.serverSays('connect');
    registry.open('a', 'newer');
    expect(socket.connectCalls).toBe(1);
  });

  it('forgets a socket by disconnecting it', () => {
    const registry = registryWith(['a', 'b'], 'a');
    const socket = registry.get('a') as FakeSocket;
    registry.forget('a');
    expect(socket.disconnectCalls).toBe(1);
    expect(registry.origins()).toEqual(['b']);
    expect((registry.get() as FakeSocket).origin).toBe('b');
  });
});
