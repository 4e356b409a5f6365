import { describe, expect, it } from 'vitest';
import { readOembed, readServicePreview } from './linkPreviews';

const base = 'https://realm.example';

describe('link preview answers', () => {
  it('makes addresses absolute against the service and drops script addresses', () => {
    const preview = readServicePreview(
      {
        embed: {
          type: 'article',
          url: '/story',
          title: ' A story ',
          image: 'javascript:alert(1)',
          images: ['/a.png', 'data:image/png;base64,AAAA', 'https://cdn.example/b.png'],
          authorAvatar: 'vbscript:x',
          video: '//cdn.example/v.mp4',
        },
      },
      base,
    );
    expect(preview).toMatchObject({
      url: 'https://realm.example/story',
      title: 'A story',
      image: null,
      images: ['https://realm.example/a.png', 'https://cdn.example/b.png'],
      authorAvatar: null,
      video: 'https://cdn.example/v.mp4',
    });
  });

  it.each([
    ['no embed', { embed: null }],
    ['not an object', 'nope'],
  ])('gives nothing for %s', (_name, body) => {
    expect(readServicePreview(body, base)).toBeNull();
  });

  it.each([
    ['title and author', { title: 'T', author_name: 'Ann', provider_name: 'Site' }, 'https://site.example/x', { siteName: 'Site', title: 'T', description: 'By Ann', image: null }],
    ['a script thumbnail is dropped', { title: 'T', thumbnail_url: 'javascript:alert(1)' }, 'https://site.example/x', { image: null }],
    ['Twitch shows the avatar', { provider_name: 'Twitch', thumbnail_url: 'https://t.example/thumb.jpg', author_avatar: 'https://t.example/me.png' }, 'https://www.twitch.tv/me', { image: 'https://t.example/me.png' }],
  ])('oEmbed: %s', (_name, body, address, expected) => {
    expect(readOembed(body, address)).toMatchObject(expected);
  });

  it('takes an oEmbed answer with nothing to show as none', () => {
    expect(readOembed({ type: 'rich' }, 'https://site.example/x')).toBeNull();
  });
});
