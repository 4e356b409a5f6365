import { afterEach, describe, expect, it } from 'vitest';
import { NETWORK_DOWN, stubHttp } from '../../test/httpStub';
import { entryAddress, manifestToMap, pickVariant } from './manifestAddresses';
import { loadPersonalManifest, loadRealmManifest, resetManifestsForTest } from './manifestCache';
import { AUTH_BASE } from '../../config/authBase';

const origin = 'https://realm.example';

describe('manifest addresses', () => {
  it.each([
    ['exact size', { 32: 'a', 64: 'b', 128: 'c' }, 64, 'b'],
    ['largest smaller one', { 16: 'a', 48: 'b', 128: 'c' }, 64, 'b'],
    ['else the smallest', { 128: 'c', 96: 'b' }, 64, 'b'],
    ['no variants', {}, 64, null],
    ['not a map', ['x'], 64, null],
  ])('picks the variant: %s', (_name, variants, wanted, expected) => {
    expect(pickVariant(variants, wanted)).toBe(expected);
  });

  it.each([
    ['absolute variant first', { absolute_variants: { 64: 'https://cdn.example/a64.png' }, variants: { 64: '/v64.png' }, absolute_url: 'https://cdn.example/a.png' }, 'https://cdn.example/a64.png'],
    ['relative variant on the origin', { variants: { 64: '/ugc/expressions/v64.png' }, absolute_url: 'https://cdn.example/a.png' }, 'https://realm.example/ugc/expressions/v64.png'],
    ['absolute_url without variants', { absolute_url: 'https://cdn.example/a.png', file_url: '/f.png' }, 'https://cdn.example/a.png'],
    ['file_url taken on the origin', { file_url: 'ugc/expressions/f.png' }, 'https://realm.example/ugc/expressions/f.png'],
    ['a script address is refused', { file_url: 'javascript:alert(1)' }, null],
  ])('entry address: %s', (_name, entry, expected) => {
    expect(entryAddress(entry, origin, 64)).toBe(expected);
  });

  it('takes animated entries first and the first entry of a name', () => {
    const map = manifestToMap(
      {
        emotes: [{ name: 'Pog', file_url: '/still.png' }, { name: 'pog', file_url: '/second.png' }],
        'anim-emotes': [{ name: 'pog', file_url: '/anim.gif' }],
        stickers: [{ name: 'pog', file_url: '/sticker.png' }],
        'anim-stickers': 'not a list',
      },
      origin,
    );
    expect(map.get('pog')).toEqual({ emote: 'https://realm.example/anim.gif', sticker: 'https://realm.example/sticker.png' });
  });
});

describe('manifest fetching', () => {
  afterEach(() => resetManifestsForTest());

  it('asks each origin once, shares the request in flight and keeps failures', async () => {
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    const http = stubHttp({
      [`GET ${origin}/api/expressions/manifest`]: async () => {
        await gate;
        return { emotes: [{ name: 'wave', file_url: '/w.png' }] };
      },
      'GET https://down.example/api/expressions/manifest': () => NETWORK_DOWN,
    });
    const both = Promise.all([loadRealmManifest(origin), loadRealmManifest(`${origin}/channels/1`)]);
    release();
    const [first, second] = await both;
    expect(first).toBe(second);
    expect(first?.get('wave')?.emote).toBe('https://realm.example/w.png');
    expect(await loadRealmManifest(origin)).toBe(first);
    expect(await loadRealmManifest('https://down.example')).toBeNull();
    expect(await loadRealmManifest('https://down.example')).toBeNull();
    expect(http.count(`GET ${origin}/api/expressions/manifest`)).toBe(1);
    expect(http.count('GET https://down.example/api/expressions/manifest')).toBe(1);
    http.stop();
  });

  it('asks personal manifests on the central service per account', async () => {
    const http = stubHttp({ [`GET ${AUTH_BASE}/api/profile/acct1/personal-expressions/manifest`]: () => ({ emotes: [{ name: 'me', file_url: '/me.png' }] }) });
    const map = await loadPersonalManifest('acct1');
    await loadPersonalManifest('acct1');
    expect(map?.get('me')?.emote).toBe(`${AUTH_BASE}/me.png`);
    expect(http.calls).toHaveLength(1);
    expect(http.calls[0].authorization).toBeNull();
    http.stop();
  });

  it('never asks a non-http origin', async () => {
    const http = stubHttp({});
    expect(await loadRealmManifest('javascript:alert(1)')).toBeNull();
    expect(http.calls).toHaveLength(0);
    http.stop();
  });
});
