import { describe, expect, it } from 'vitest';
import { expressionImageUrl, readLimits } from './expressionTypes';

describe('expression images and limits', () => {
  it.each([
    ['the realm gave an absolute address', { absolute_url: 'https://cdn.example/e/1.png', file_url: '/uploads/server/1.png' }, 'https://realm.example', 'https://cdn.example/e/1.png'],
    ['a relative file goes after the realm address', { absolute_url: null, file_url: '/uploads/server/1.png' }, 'https://realm.example', 'https://realm.example/uploads/server/1.png'],
    ['with no double slash after a realm address that ends in one', { file_url: '/uploads/server/1.png' }, 'https://realm.example/', 'https://realm.example/uploads/server/1.png'],
    ['nor a missing one for a file without a leading slash', { file_url: 'uploads/server/1.png' }, 'http://127.0.0.1:3000', 'http://127.0.0.1:3000/uploads/server/1.png'],
    ['an absolute file address stands as it is', { file_url: 'https://other.example/1.png' }, 'https://realm.example', 'https://other.example/1.png'],
    ['no realm address known: the file address as it is', { file_url: '/uploads/server/1.png' }, null, '/uploads/server/1.png'],
  ])('%s', (_name, expression, serverUrl, address) => {
    expect(expressionImageUrl(expression, serverUrl)).toBe(address);
  });

  it('takes the realm limits and the defaults for the ones it leaves out or garbles', () => {
    expect(readLimits({ maxEmotes: 3, maxStickers: '7', maxAnimatedStickers: -1 })).toEqual({ maxEmotes: 3, maxAnimatedEmotes: 50, maxStickers: 100, maxAnimatedStickers: 50 });
    expect(readLimits(null)).toEqual({ maxEmotes: 100, maxAnimatedEmotes: 50, maxStickers: 100, maxAnimatedStickers: 50 });
  });
});
