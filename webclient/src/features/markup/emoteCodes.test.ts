import { describe, expect, it } from 'vitest';
import { findEmoteCodes, readLegacyAt } from './emoteCodes';
import { legacyAddress, resolveCode } from './emoteResolution';
import { normaliseEmoteCodes, type NormaliseContext } from './normaliseEmoteCodes';

const summary = (text: string) =>
  findEmoteCodes(text).map((code) =>
    code.kind === 'code'
      ? { raw: code.raw, name: code.name, sticker: code.sticker, id: code.id, origin: code.origin }
      : { raw: code.raw, name: code.name, sticker: code.sticker, address: code.address },
  );

describe('emote codes in text', () => {
  it.each([
    ['local emote', 'hi :Wave: there', [{ raw: ':Wave:', name: 'wave', sticker: false, id: null, origin: null }]],
    ['local sticker', ':sticker:party:', [{ raw: ':sticker:party:', name: 'party', sticker: true, id: null, origin: null }]],
    ['personal emote', ':cat:U123:', [{ raw: ':cat:U123:', name: 'cat', sticker: false, id: 'u123', origin: null }]],
    ['personal sticker', ':sticker:cat:abc:', [{ raw: ':sticker:cat:abc:', name: 'cat', sticker: true, id: 'abc', origin: null }]],
    ['id too short is a second code start', ':cat:ab:', [{ raw: ':cat:', name: 'cat', sticker: false, id: null, origin: null }]],
    ['origin form', ':https://Realm.example:pog:', [{ raw: ':https://Realm.example:pog:', name: 'pog', sticker: false, id: null, origin: 'https://realm.example' }]],
    ['origin with port', ':http://10.0.0.2:8080:pog:', [{ raw: ':http://10.0.0.2:8080:pog:', name: 'pog', sticker: false, id: null, origin: 'http://10.0.0.2:8080' }]],
    ['origin, sticker and id', ':https://r.example:sticker:hug:acct_1:', [{ raw: ':https://r.example:sticker:hug:acct_1:', name: 'hug', sticker: true, id: 'acct_1', origin: 'https://r.example' }]],
    ['six digits after the host are a name, not a port', ':http://r.example:123456:pog:', [{ raw: ':http://r.example:123456:pog:', name: '123456', sticker: false, id: 'pog', origin: 'http://r.example' }]],
    ['name of 65 characters is no code', `:${'a'.repeat(65)}:`, []],
    ['name of 64 characters is a code', `:${'a'.repeat(64)}:`, [{ raw: `:${'a'.repeat(64)}:`, name: 'a'.repeat(64), sticker: false, id: null, origin: null }]],
    ['blank inside stops a code', ': wave:', []],
    ['two codes side by side', ':a::b:', [{ raw: ':a:', name: 'a', sticker: false, id: null, origin: null }, { raw: ':b:', name: 'b', sticker: false, id: null, origin: null }]],
    ['older form', '[[emote:Pog|https://r.example/ugc/expressions/pog.png]]', [{ raw: '[[emote:Pog|https://r.example/ugc/expressions/pog.png]]', name: 'pog', sticker: false, address: 'https://r.example/ugc/expressions/pog.png' }]],
    ['older form with an encoded path', '[[sticker:x|/uploads%2Fexpressions%2Fx.png]]', [{ raw: '[[sticker:x|/uploads%2Fexpressions%2Fx.png]]', name: 'x', sticker: true, address: '/uploads%2Fexpressions%2Fx.png' }]],
    ['older form off the expression path is text', '[[emote:x|https://evil.example/x.png]]', []],
  ])('%s', (_name, text, expected) => {
    expect(summary(text)).toEqual(expected);
  });

  it('scans a long run of colons and openings in bounded time', () => {
    const text = ':'.repeat(50_000) + '[[emote:'.repeat(10_000) + ':a'.repeat(50_000);
    const started = performance.now();
    findEmoteCodes(text);
    expect(performance.now() - started).toBeLessThan(2_000);
    expect(readLegacyAt('[[emote:a', 0)).toBeNull();
  });
});

const realm = 'https://home.example';
const withRights = (emotes: boolean, stickers: boolean, realmOrigin: string | null = realm): NormaliseContext => ({
  realmOrigin,
  canUseExternalEmotes: emotes,
  canUseExternalStickers: stickers,
});

describe('normalising codes before sending', () => {
  it.each([
    ['trims the text', '  :wave:  ', withRights(true, true), ':wave:'],
    ['keeps another realm with the right', ':https://other.example:pog:', withRights(true, false), ':https://other.example:pog:'],
    ['drops another realm without the right', ':https://other.example:pog:', withRights(false, true), ':pog:'],
    ['sticker needs the sticker right', ':https://other.example:sticker:hug:', withRights(true, false), ':sticker:hug:'],
    ['own realm becomes local, id kept with the right', ':https://home.example:cat:acct1:', withRights(true, true), ':cat:acct1:'],
    ['own realm becomes local, id dropped without the right', ':https://home.example:cat:acct1:', withRights(false, false), ':cat:'],
    ['id without origin needs the right', ':cat:acct1:', withRights(false, true), ':cat:'],
    ['older form off the realm without the right', '[[emote:pog|https://other.example/ugc/expressions/p.png]]', withRights(false, false), ':pog:'],
    ['older form on the realm stays', '[[emote:pog|/ugc/expressions/p.png]]', withRights(false, false), '[[emote:pog|/ugc/expressions/p.png]]'],
    ['older form with blank name', '[[sticker:|https://other.example/ugc/expressions/p.png]]', withRights(false, false), ':sticker:'],
    ['leaves a case-sensitive path of an address alone', 'see https://docs.example/Api:Main:Page/x', withRights(false, false), 'see https://docs.example/Api:Main:Page/x'],
    ['leaves an address query alone', 'https://a.example/?q=:Wave:&r=:Pog:', withRights(false, false), 'https://a.example/?q=:Wave:&r=:Pog:'],
    ['leaves inline code alone', 'type `:https://other.example:Pog:` then :https://other.example:pog:', withRights(false, false), 'type `:https://other.example:Pog:` then :pog:'],
    ['leaves a code block alone', '```\n:https://other.example:Pog:\n```', withRights(false, false), '```\n:https://other.example:Pog:\n```'],
    ['leaves code in a quoted heading line alone', '> `:Cat:acct1:` :Cat:acct1:', withRights(false, false), '> `:Cat:acct1:` :cat:'],
    ['still rewrites a code next to an address', 'https://a.example/x :Wave:', withRights(false, false), 'https://a.example/x :wave:'],
  ])('%s', (_name, text, context, expected) => {
    expect(normaliseEmoteCodes(text, context)).toBe(expected);
  });

  it('in direct messages names a loaded realm, the first loaded winning', () => {
    const context: NormaliseContext = {
      ...withRights(true, true, null),
      loadedRealms: [
        { origin: 'https://first.example', emotes: new Set(['pog']), stickers: new Set() },
        { origin: 'https://second.example', emotes: new Set(['pog']), stickers: new Set(['pog']) },
      ],
    };
    expect(normaliseEmoteCodes(':pog: :sticker:pog: :nope:', context)).toBe(':https://first.example:pog: :https://second.example:sticker:pog: :nope:');
  });
});

describe('what a code draws', () => {
  const map = new Map([['tada', { emote: 'https://realm.example/tada.png', sticker: null }]]);
  it.each([
    ['the realm emote over the emoji', ':tada:', () => map, { kind: 'emote', url: 'https://realm.example/tada.png', name: 'tada' }],
    ['text while the manifest is on its way', ':skull:', () => undefined, { kind: 'text' }],
    ['the emoji when the realm has none', ':skull:', () => map, { kind: 'emoji', emoji: '\u{1F480}', name: 'skull' }],
    ['the emoji when the manifest failed', ':skull:', () => null, { kind: 'emoji', emoji: '\u{1F480}', name: 'skull' }],
    ['no emoji for a sticker code', ':sticker:skull:', () => map, { kind: 'text' }],
    ['no emoji for a code with an origin', ':https://other.example:skull:', () => null, { kind: 'text' }],
  ])('%s', (_name, text, lookup, expected) => {
    expect(resolveCode(findEmoteCodes(text)[0], 'https://realm.example', lookup, null)).toEqual(expected);
  });

  it.each([
    ['an absolute address', 'https://cdn.example/ugc/expressions/a.png', 'https://realm.example', 'https://cdn.example/ugc/expressions/a.png'],
    ['a path on the realm', '/ugc/expressions/a.png', 'https://realm.example', 'https://realm.example/ugc/expressions/a.png'],
    ['a path on the page without a realm', '/uploads/expressions/a.png', null, 'https://page.example/uploads/expressions/a.png'],
    ['another path', '/media/a.png', 'https://realm.example', null],
    ['a script address', 'javascript:alert(1)//ugc/expressions/', 'https://realm.example', null],
  ])('older form address: %s', (_name, address, realmAddress, expected) => {
    expect(legacyAddress(address, realmAddress, 'https://page.example')).toBe(expected);
  });
});
