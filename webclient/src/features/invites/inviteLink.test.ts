import { describe, expect, it } from 'vitest';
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
