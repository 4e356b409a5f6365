import { describe, expect, it, vi } from 'vitest';
import { takeStartRealm } from './startRealm';

function fakePage(search: string) {
  const history = { state: { kept: true }, replaceState: vi.fn() };
  return { location: { search, pathname: '/index.html', hash: '#x' }, history };
}

describe('takeStartRealm', () => {
  it.each([
    ['?realm=http%3A%2F%2F127.0.0.1%3A3000', 'http://127.0.0.1:3000', '/index.html#x'],
    ['?a=1&realm=https%3A%2F%2Frealm.example%2Fpath', 'https://realm.example', '/index.html?a=1#x'],
    ['?realm=javascript%3Aalert(1)', null, '/index.html#x'],
    ['?realm=', null, '/index.html#x'],
  ])('%s opens %s and leaves %s', (search, realm, address) => {
    const page = fakePage(search);
    expect(takeStartRealm(page.location, page.history)).toBe(realm);
    expect(page.history.replaceState).toHaveBeenCalledWith({ kept: true }, '', address);
  });

  it('leaves an address without the setting alone', () => {
    const page = fakePage('?standalone=x');
    expect(takeStartRealm(page.location, page.history)).toBeNull();
    expect(page.history.replaceState).not.toHaveBeenCalled();
  });
});
