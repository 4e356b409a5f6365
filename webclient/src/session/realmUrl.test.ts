import { describe, expect, it } from 'vitest';
import { normalizeRealmUrl } from './realmUrl';

describe('normalizeRealmUrl', () => {
  it.each([
    ['http://localhost:3000', 'http://localhost:3000'],
    ['localhost:3000', 'http://localhost:3000'],
    ['127.0.0.1:3000/', 'http://127.0.0.1:3000'],
    ['chat.example.org', 'https://chat.example.org'],
    ['  https://Chat.Example.org/some/path?x=1  ', 'https://chat.example.org'],
    ['http://[::1]:3000', 'http://[::1]:3000'],
  ])('%j -> %s', (input, expected) => {
    expect(normalizeRealmUrl(input)).toBe(expected);
  });

  it.each(['', '   ', 'not a url ://', 'ftp://files.example.org', 'javascript:alert(1)', 'https://user:pw@example.org', 'https://exa_mple.org', 'http://'])(
    'rejects %j',
    (input) => {
      expect(normalizeRealmUrl(input)).toBeNull();
    },
  );
});
