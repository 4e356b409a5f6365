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
      piece.type === 'text' ? piece.text : piece.label === piece.url ? { url: piece.url } : { url: piece.url, label: piece.label },
    );
    expect(pieces).toEqual(expected);
  });

  it('scans many openings of markdown links in bounded time', () => {
    const started = performance.now();
    splitLinks('[a](http://'.repeat(20_000) + '['.repeat(50_000));
    expect(performance.now() - started).toBeLessThan(3_000);
  });
});
