import { vi } from 'vitest';
import { useChannelStore, type Channel } from '../../stores/channelStore';
import { configureRealtime } from '../host';
import { resetRealtime } from '../index';
import { connectRealm, setRealmConnectionOptions } from '../realmConnection';
import { createFakeHost, installFakeSockets, type FakeHostState } from './fakeSocket';

export const REALM = 'http://realm.test';

export const CHANNELS: Channel[] = [
  { id: '5', name: 'general', type: 'basic', position: 0 },
  { id: '6', name: 'random', type: 'basic', position: 1 },
  { id: '7', name: 'cinema', type: 'theater', position: 2 },
];

/** A realm connection over a fake socket, with the channels above and the first one active. */
export function connectedRealm(hostState: Partial<FakeHostState> = {}, connect = true) {
  const { registry, sockets } = installFakeSockets();
  const host = createFakeHost(hostState);
  const log = vi.fn();
  const playSound = vi.fn();
  const attended = { value: true };
  setRealmConnectionOptions({ log, playSound, pageIsSecure: () => false, windowAttended: () => attended.value });
  configureRealtime(host);
  useChannelStore.getState().setChannels(CHANNELS);
  useChannelStore.getState().setActiveChannelId('5');
  connectRealm(REALM);
  const socket = sockets[0];
  if (connect) socket.serverSays('connect');
  return { registry, sockets, socket, host, log, playSound, attended };
}

export function tearDownRealm(): void {
  resetRealtime();
  configureRealtime(null);
}
