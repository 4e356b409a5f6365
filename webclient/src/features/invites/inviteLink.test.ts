import { describe, expect, it } from 'vitest';
import { inviteRequest } from './inviteChoices';
import { chooseInviteLink } from './inviteLink';

const REALM = 'https://realm.example.org';

describe('invite link', () => {
  it.each([
    ['public central address', { centralUrl: 'https://wrenhold.example/invite/abc', directUrl: 'https://realm.example.org/invite/abc' }, 'https://chat.example', 'https://wrenhold.example/invite/abc'],
    ['loopback central from a public page', { centralUrl: 'http://localhost:3001/invite/abc' }, 'https://chat.example', 'https://chat.example/invite/abc'],
    ['loopback central from a loopback page', { centralUrl: 'http://127.0.0.1:3001/invite/abc' }, 'http://localhost:5173', 'http://127.0.0.1:3001/invite/abc'],
    ['loopback central from the desktop window', { centralUrl: 'http://localhost:3001/invite/abc', directUrl: 'https://realm.example.org/invite/abc' }, 'wrenhold://app', 'https://realm.example.org/invite/abc'],
    ['direct address from the desktop window', { centralUrl: null, directUrl: 'http://192.168.1.5:4000/invite/abc' }, 'wrenhold://app', 'http://192.168.1.5:4000/invite/abc'],
    ['no address, public page', {}, 'https://chat.example', 'https://chat.example/invite/abc'],
    ['no address, desktop window', {}, 'wrenhold://app', 'https://realm.example.org/invite/abc'],
    ['unusable addresses', { centralUrl: 'javascript:alert(1)', directUrl: 'not a url' }, 'wrenhold://app', 'https://realm.example.org/invite/abc'],
  ])('%s', (_name, addresses, page, expected) => {
    const link = chooseInviteLink({ code: 'abc', ...addresses }, page, REALM);
    expect(link).toBe(expected);
    expect(link.startsWith('wrenhold:')).toBe(false);
  });
});

describe('invite request', () => {
  it.each([
    ['', 0, 0, { channelId: null, maxUses: 0, expiresIn: null }],
    ['12', 5, 7, { channelId: '12', maxUses: 5, expiresIn: 604_800 }],
    ['', 100, 14, { channelId: null, maxUses: 100, expiresIn: 1_209_600 }],
    ['3', 1, 30, { channelId: '3', maxUses: 1, expiresIn: 2_592_000 }],
    ['3', 25, 90, { channelId: '3', maxUses: 25, expiresIn: 7_776_000 }],
  ])('channel %j, %d uses, %d days', (channel, uses, days, body) => {
    expect(inviteRequest(channel, uses, days)).toEqual(body);
  });
});
