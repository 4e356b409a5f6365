import { describe, expect, it } from 'vitest';
import { LOCAL_KEYS } from '../storage/keys';
import { readReconnectRecord, saveReconnectRecord } from './reconnectRecord';

const KEY = LOCAL_KEYS.realtimeReconnect;
const NOW = 1_765_800_000_000;
const REALM = 'https://realm.test';
const record = { kind: 'voice', serverUrl: REALM, channelId: '7', channelName: 'Lounge', userId: 'u1', savedAt: NOW };

describe('reconnect record', () => {
  it('is stored under its key with the save time', () => {
    saveReconnectRecord({ kind: 'theater', serverUrl: REALM, channelId: '3', channelName: 'Cinema', userId: 'u1' }, NOW);
    expect(JSON.parse(localStorage.getItem(KEY)!)).toEqual({ kind: 'theater', serverUrl: REALM, channelId: '3', channelName: 'Cinema', userId: 'u1', savedAt: NOW });
    expect(readReconnectRecord(REALM, 'u1', NOW)).toMatchObject({ kind: 'theater', channelId: '3' });
  });

  it.each([
    ['just saved', 0, true],
    ['15 minutes old', 900_000, true],
    ['one second past 15 minutes', 901_000, false],
    ['16 minutes old', 960_000, false],
  ])('%s', (_name, ageMs, kept) => {
    localStorage.setItem(KEY, JSON.stringify(record));
    expect(readReconnectRecord(REALM, 'u1', NOW + ageMs) !== null).toBe(kept);
    expect(localStorage.getItem(KEY) !== null).toBe(kept);
  });

  it.each([
    ['not JSON', '{oops'],
    ['a list', '[]'],
    ['an unknown kind', JSON.stringify({ ...record, kind: 'call' })],
    ['no channel', JSON.stringify({ ...record, channelId: undefined })],
    ['a text save time', JSON.stringify({ ...record, savedAt: String(NOW) })],
    ['no user', JSON.stringify({ ...record, userId: null })],
    ['an empty realm', JSON.stringify({ ...record, serverUrl: '' })],
  ])('with %s is deleted when read', (_name, raw) => {
    localStorage.setItem(KEY, raw);
    expect(readReconnectRecord(REALM, 'u1', NOW)).toBeNull();
    expect(localStorage.getItem(KEY)).toBeNull();
  });

  it.each([
    ['another realm', 'https://other.test', 'u1'],
    ['another user', REALM, 'u2'],
  ])('does not apply to %s and is kept for its own', (_name, realm, user) => {
    localStorage.setItem(KEY, JSON.stringify(record));
    expect(readReconnectRecord(realm, user, NOW)).toBeNull();
    expect(localStorage.getItem(KEY)).not.toBeNull();
  });
});
