import { describe, expect, it } from 'vitest';
import { inviteOf, splitLinks } from './links';

const home = 'https://wrenhold.example';

describe('invite links', () => {
  it.each([
    ['invite path', 'https://wrenhold.example/invite/Ab_c-12', { code: 'Ab_c-12', canonical: 'https://wrenhold.example/invite/Ab_c-12' }],
    ['app invite path on a subdomain', 'https://app.wrenhold.example/app/invite/abcd', { code: 'abcd', canonical: 'https://app.wrenhold.example/invite/abcd' }],
    ['code too short', 'https://wrenhold.example/invite/abc', null],
    ['code too long', `https://wrenhold.example/invite/${'a'.repeat(129)}`, null],
    ['another host', 'https://evil.example/invite/abcd', null],
    ['a host that only ends like it', 'https://notwrenhold.example/invite/abcd', null],
    ['other path', 'https://wrenhold.example/invites/abcd', null],
    ['not http', 'ftp://wrenhold.example/invite/abcd', null],
  ])('%s', (_name, address, expected) => {
    expect(inviteOf(address, home)).toEqual(expected);
  });
});

describe('links in text', () => {
  it.each([
    ['bare address up to a blank', 'see https://a.example/x?y=1 now', ['see ', { url: 'https://a.example/x?y=1' }, ' now']],
    ['stops at quotes and angle brackets', '"https://a.example/q"<', ['"', { url: 'https://a.example/q' }, '"<']],
    ['markdown link with a label', '[docs](https://a.example/d) end', [{ url: 'https://a.example/d', label: 'docs' }, ' end']],
    ['script addresses stay text', '[x](javascript:alert(1)) javascript:alert(1) data:text/html,x', ['[x](javascript:alert(1)) javascript:alert(1) data:text/html,x']],
  ])('%s', (_name, text, expected) => {
    const pieces = splitLinks(text).map((piece) =>
      piece.type !== 'link' ? piece.text : piece.label === piece.url ? { url: piece.url } : { url: piece.url, label: piece.label },
    );
    expect(pieces).toEqual(expected);
  });

  it('scans many openings of markdown links in bounded time', () => {
    const started = performance.now();
    splitLinks('[a](http://'.repeat(20_000) + '['.repeat(50_000));
    expect(performance.now() - started).toBeLessThan(3_000);
  });
});

describe('addresses with characters a reader cannot see', () => {
  it.each([
    ['a right-to-left override', 'https://evil.example/\u202Egnp.exe', 'https://evil.example/[U+202E]gnp.exe'],
    ['a zero-width space', 'https://pay\u200Bpal.example/', 'https://pay[U+200B]pal.example/'],
    ['a right-to-left mark', 'https://a.example/\u200Fx', 'https://a.example/[U+200F]x'],
    ['a bidi isolate', 'https://a.example/\u2067x\u2069', 'https://a.example/[U+2067]x[U+2069]'],
    ['a control character', 'https://a.example/\u0007x', 'https://a.example/[U+0007]x'],
    ['a markdown link target', '[safe](https://a.example/\u202Ex)', '[safe](https://a.example/[U+202E]x)'],
  ])('%s stays text with the characters shown', (_label, text, shown) => {
    expect(splitLinks(`see ${text}`)).toEqual([{ type: 'text', text: 'see ' }, { type: 'hidden', text: shown }]);
  });

  it('leaves an ordinary address a link', () => {
    expect(splitLinks('https://a.example/x')).toEqual([{ type: 'link', url: 'https://a.example/x', label: 'https://a.example/x' }]);
  });
});
