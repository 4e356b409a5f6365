import { describe, expect, it } from 'vitest';
import { readListing } from './listing';
import { renameTo, uploadName } from './names';

const NOW = 1_765_800_000_000;

describe('personal expression names', () => {
  it.each([
    ['party.png', 'emotes', 'party'],
    ['Party Time!.gif', 'stickers', 'partytime'],
    ['my.cool.emote.webp', 'emotes', 'mycoolemote'],
    ['.png', 'emotes', `emotes-${NOW}`],
    ['???.png', 'stickers', `stickers-${NOW}`],
    [`${'a'.repeat(80)}.png`, 'emotes', 'a'.repeat(64)],
    ['Ünïcode_ok-1.png', 'emotes', 'ncode_ok-1'],
  ] as const)('uploading %j as %s names it %j', (file, type, name) => {
    expect(uploadName(file, type, NOW)).toBe(name);
  });

  it.each([
    ['Party Time!', 'partytime'],
    ['  wave  ', 'wave'],
    ['!!!', null],
    ['', null],
  ])('renaming to %j sends %j', (typed, sent) => {
    expect(renameTo(typed)).toBe(sent);
  });
});

describe('personal expression listing', () => {
  const entry = (id: number | string, name: string) => ({ id, name, file_url: `/f/${name}.png` });
  it('joins animated lists under either name and resolves addresses on the service', () => {
    const listing = readListing(
      { emotes: [entry(1, 'a')], animEmotes: [{ ...entry(2, 'b'), absolute_url: 'https://cdn.test/b.gif' }], stickers: [], 'anim-stickers': [entry('s3', 'c')], junk: [{ id: 9 }] },
      'http://central.test',
    );
    expect(listing.emotes).toEqual([
      { id: '1', name: 'a', url: 'http://central.test/f/a.png' },
      { id: '2', name: 'b', url: 'https://cdn.test/b.gif' },
    ]);
    expect(listing.stickers.map((item) => item.id)).toEqual(['s3']);
  });

  it.each([
    ['counts and limits as given', { counts: { emotes: 3, stickers: 1 }, limits: { emotes: 20, stickers: 5 } }, { emotes: 3, stickers: 1 }, { emotes: 20, stickers: 5 }],
    ['animated counters and older limit names', { counts: { animatedEmotes: 4, animatedStickers: 2 }, emoteLimit: 15, stickerLimit: 12 }, { emotes: 4, stickers: 2 }, { emotes: 15, stickers: 12 }],
    ['top-level animated counters', { animatedEmotes: 6, animatedStickers: 7 }, { emotes: 6, stickers: 7 }, { emotes: 10, stickers: 10 }],
    ['the sum of the lists without counters', { emotes: [entry(1, 'a'), entry(2, 'b')], 'anim-emotes': [entry(3, 'c')], stickers: [entry(4, 'd')] }, { emotes: 3, stickers: 1 }, { emotes: 10, stickers: 10 }],
    ['limits of at least one', { limits: { emotes: 0, stickers: -3 } }, { emotes: 0, stickers: 0 }, { emotes: 1, stickers: 10 }],
    ['nothing usable', 'oops', { emotes: 0, stickers: 0 }, { emotes: 10, stickers: 10 }],
  ])('%s', (_case, body, counts, limits) => {
    const listing = readListing(body, 'http://central.test');
    expect(listing.counts).toEqual(counts);
    expect(listing.limits).toEqual(limits);
  });
});
