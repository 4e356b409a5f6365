import { describe, expect, it } from 'vitest';
import { forwardedIsImage, parseForwarded } from './forwarded';

describe('forwarded media', () => {
  it.each([
    ['whole object', '{"__wrenhold_fwd__":{"s":"Realm","t":1700000000,"u":"https://a.example/x.png"}}', { realmName: 'Realm', atSeconds: 1700000000, url: 'https://a.example/x.png' }],
    ['surrounding blanks', '  {"__wrenhold_fwd__":{"u":"http://a.example/v.mp4"}} ', { realmName: null, atSeconds: null, url: 'http://a.example/v.mp4' }],
    ['address must be http(s)', '{"__wrenhold_fwd__":{"s":"R","t":1,"u":"javascript:alert(1)"}}', null],
    ['text around the object', 'look {"__wrenhold_fwd__":{"u":"https://a.example/x.png"}}', null],
    ['malformed JSON', '{"__wrenhold_fwd__":{"u":"https://a.example/x.png"}', null],
    ['inner value not an object', '{"__wrenhold_fwd__":"https://a.example/x.png"}', null],
    ['other key', '{"fwd":{"u":"https://a.example/x.png"}}', null],
  ])('%s', (_name, text, expected) => {
    expect(parseForwarded(text)).toEqual(expected);
  });

  it.each([
    ['https://a.example/x.JPG?x=1', true],
    ['https://a.example/blob?type=image/png', true],
    ['https://a.example/v.mp4', false],
  ])('%s is drawn as an image: %s', (url, expected) => {
    expect(forwardedIsImage(url)).toBe(expected);
  });
});
