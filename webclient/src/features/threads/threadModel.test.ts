import { describe, expect, it } from 'vitest';
import { realmFileUrl, threadNameFromMessage } from './threadModel';

describe('thread names from messages', () => {
  it.each([
    ['the first line, trimmed', '  Ship on Friday?  \nmore', 'Ship on Friday?'],
    ['nothing for an empty message', '', ''],
    ['a number as its digits', 42 as unknown as string, '42'],
    ['nothing for a message without text', null as unknown as string, ''],
    ['at most 100 characters, never half an emoji', `${'a'.repeat(99)}😀😀`, `${'a'.repeat(99)}😀`],
  ])('%s', (_case, content, expected) => {
    expect(threadNameFromMessage(content)).toBe(expected);
  });
});

describe('realm file addresses', () => {
  it.each([
    ['a path on the realm', 'http://realm.test:3002', '/uploads/chat/a.png', 'http://realm.test:3002/uploads/chat/a.png'],
    ['a realm under a sub-path', 'https://example.org/realm', 'uploads/a.png', 'https://example.org/realm/uploads/a.png'],
    ['a full address elsewhere', 'http://realm.test', 'https://cdn.example.org/a.png', 'https://cdn.example.org/a.png'],
    ['a script address', 'http://realm.test', 'javascript:alert(1)', null],
    ['a data address', 'http://realm.test', 'data:image/png;base64,AAAA', null],
  ])('%s', (_case, serverUrl, path, expected) => {
    expect(realmFileUrl(serverUrl, path)).toBe(expected);
  });
});
