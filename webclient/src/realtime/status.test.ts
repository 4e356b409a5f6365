import { describe, expect, it } from 'vitest';
import { globalStatusAfter, realmStatusAfter, type ConnectionSignal } from './status';

describe('connection status', () => {
  it.each<[ConnectionSignal, string, string]>([
    [{ type: 'connect' }, 'connected', 'connected'],
    [{ type: 'disconnect', reason: 'io client disconnect' }, 'idle', 'reconnecting'],
    [{ type: 'disconnect', reason: 'io server disconnect' }, 'disconnected', 'disconnected'],
    [{ type: 'disconnect', reason: 'transport close' }, 'disconnected', 'disconnected'],
    [{ type: 'disconnect', reason: 'ping timeout' }, 'disconnected', 'disconnected'],
    [{ type: 'connect_error' }, 'disconnected', 'disconnected'],
    [{ type: 'reconnect_attempt' }, 'reconnecting', 'reconnecting'],
    [{ type: 'opening' }, 'reconnecting', 'reconnecting'],
    [{ type: 'unreachable' }, 'disconnected', 'disconnected'],
  ])('%j makes the realm %s and the bar %s', (signal, realm, bar) => {
    expect(realmStatusAfter(signal)).toBe(realm);
    expect(globalStatusAfter(signal)).toBe(bar);
  });
});
