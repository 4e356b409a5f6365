import { describe, expect, it } from 'vitest';
import { buildSources, DEFAULT_SOURCE, PERSONAL_SOURCE, selectSource, sourceAllowed, sourcesForTab, type JoinedRealm, type PickerSource, type SourceInput } from './sources';

const A = 'http://a.test';
const B = 'https://b.test:8443';
const texts = { defaultEmojis: 'Default Emojis', personalEmojis: 'Personal Emojis' };
const realms: JoinedRealm[] = [
  { url: A, name: 'Alpha', icon: '/icons/a.png' },
  { url: B, name: '  ', icon: null, info: { name: 'Beta from info', serverIcon: 'https://cdn.test/b.png' } },
  { url: 'http://c.test', name: null, info: {} },
];
const input = (change: Partial<SourceInput>): SourceInput => ({ accountType: 'central', avatar: 'https://cdn.test/me.png', realms, currentUrl: A, texts, ...change });
const brief = (sources: PickerSource[]) => sources.map((source) => [source.url, source.name, source.icon, source.isCurrent]);

describe('picker sources', () => {
  it('lists default emoji, personal emoji and every joined realm with its name, icon and the current mark', () => {
    expect(brief(buildSources(input({})))).toEqual([
      [DEFAULT_SOURCE, 'Default Emojis', null, false],
      [PERSONAL_SOURCE, 'Personal Emojis', 'https://cdn.test/me.png', false],
      [A, 'Alpha', 'http://a.test/icons/a.png', true],
      [B, 'Beta from info', 'https://cdn.test/b.png', false],
      ['http://c.test', 'http://c.test', null, false],
    ]);
  });

  it('gives a local account default emoji and its own realm only', () => {
    expect(brief(buildSources(input({ accountType: 'local', currentUrl: B })))).toEqual([
      [DEFAULT_SOURCE, 'Default Emojis', null, false],
      [B, 'Beta from info', 'https://cdn.test/b.png', true],
    ]);
  });

  it('offers no default source on the stickers tab', () => {
    expect(sourcesForTab(buildSources(input({})), 'stickers').map((source) => source.url)).toEqual([PERSONAL_SOURCE, A, B, 'http://c.test']);
  });

  it.each([
    ['the last selected source while it is listed', B, A, B],
    ['the current realm when the last one is gone', 'http://gone.test', A, A],
    ['the current realm when none was selected', null, A, A],
    ['personal emoji outside a realm', null, null, PERSONAL_SOURCE],
  ])('selects %s', (_case, last, current, expected) => {
    expect(selectSource(buildSources(input({ currentUrl: current })), last)?.url).toBe(expected);
  });

  it('selects the first source when there is neither a current realm nor personal emoji', () => {
    expect(selectSource(buildSources(input({ accountType: 'local', currentUrl: null })), null)?.url).toBe(DEFAULT_SOURCE);
  });

  describe('external sources need the right of the tab', () => {
    const [fallback, personal, current, other] = buildSources(input({}));
    it.each([
      ['default emoji', fallback, 'emojis', { emotes: false, stickers: false }, true],
      ['the current realm, emotes', current, 'emojis', { emotes: false, stickers: false }, true],
      ['the current realm, stickers', current, 'stickers', { emotes: false, stickers: false }, true],
      ['another realm with the emote right, emotes', other, 'emojis', { emotes: true, stickers: false }, true],
      ['another realm with the emote right only, stickers', other, 'stickers', { emotes: true, stickers: false }, false],
      ['another realm with the sticker right only, emotes', other, 'emojis', { emotes: false, stickers: true }, false],
      ['personal, emotes, with the right', personal, 'emojis', { emotes: true, stickers: false }, true],
      ['personal, emotes, without it', personal, 'emojis', { emotes: false, stickers: true }, false],
      ['personal, stickers, with the right', personal, 'stickers', { emotes: false, stickers: true }, true],
    ] as const)('%s', (_case, source, tab, rights, allowed) => {
      expect(sourceAllowed(source, tab, rights)).toBe(allowed);
    });

    it('counts every realm as external outside a realm', () => {
      const [, , first] = buildSources(input({ currentUrl: null }));
      expect(sourceAllowed(first, 'emojis', { emotes: false, stickers: false })).toBe(false);
    });
  });
});
