import { describe, expect, it } from 'vitest';
import { normaliseEmoteCodes } from '../../markup';
import { filterExpressions, insertCode, manifestItems } from './expressions';
import { buildSources } from './sources';

const REALM = 'http://127.0.0.1:3000';
const OTHER = 'https://other.test:8443';
const manifest = {
  emotes: [
    { name: 'Wave', file_url: '/uploads/server/wave.png' },
    { name: 'pog', file_url: '/x/pog.png', absolute_url: 'https://cdn.test/pog.png' },
    { name: '', file_url: '/x/nameless.png' },
    { name: 'bad', file_url: 'javascript:alert(1)' },
  ],
  'anim-emotes': [{ name: 'spin', file_url: '/x/spin.gif', variants: { 32: '/x/spin-32.gif', 64: '/x/spin-64.gif' } }],
  stickers: [{ name: 'party', file_url: '/x/party.png' }],
  'anim-stickers': 'not a list',
};

describe('picker expressions', () => {
  it('lists still emotes before animated ones, with addresses on the manifest origin', () => {
    expect(manifestItems(manifest, REALM, 'emojis')).toEqual([
      { name: 'wave', url: `${REALM}/uploads/server/wave.png` },
      { name: 'pog', url: 'https://cdn.test/pog.png' },
      { name: 'spin', url: `${REALM}/x/spin-64.gif` },
    ]);
    expect(manifestItems(manifest, REALM, 'stickers')).toEqual([{ name: 'party', url: `${REALM}/x/party.png` }]);
    expect(manifestItems(null, REALM, 'emojis')).toEqual([]);
  });

  it.each([
    ['', ['wave', 'pog', 'spin']],
    ['  PO ', ['pog']],
    ['i', ['spin']],
    ['zzz', []],
  ])('search %j keeps names containing it', (search, names) => {
    expect(filterExpressions(manifestItems(manifest, REALM, 'emojis'), search).map((item) => item.name)).toEqual(names);
  });

  describe('codes per source kind', () => {
    const realms = [
      { url: REALM, name: 'Home', token: 'a' },
      { url: OTHER, name: 'Other', token: 'b' },
    ];
    const [fallback, personal, current, other] = buildSources({ accountType: 'central', avatar: null, realms, currentUrl: REALM, texts: { defaultEmojis: 'D', personalEmojis: 'P' } });
    it.each([
      ['an emote of the realm shown', current, 'emojis', ':wave:'],
      ['a sticker of the realm shown', current, 'stickers', ':sticker:wave:'],
      ['an emote of another realm', other, 'emojis', `:${OTHER}:wave:`],
      ['a sticker of another realm', other, 'stickers', `:${OTHER}:sticker:wave:`],
      ['a personal emote', personal, 'emojis', ':wave:1001:'],
      ['a personal sticker', personal, 'stickers', ':sticker:wave:1001:'],
    ] as const)('%s', (_case, source, tab, code) => {
      expect(insertCode('wave', source, tab, '1001')).toBe(code);
      // What the picker inserts survives the composer's normalisation for a user with both rights.
      expect(normaliseEmoteCodes(code, { realmOrigin: REALM, canUseExternalEmotes: true, canUseExternalStickers: true })).toBe(code);
    });

    it('inserts nothing for standard emoji or a personal pick without a central id', () => {
      expect(insertCode('wave', fallback, 'emojis', '1001')).toBeNull();
      expect(insertCode('wave', personal, 'emojis', null)).toBeNull();
    });
  });
});
