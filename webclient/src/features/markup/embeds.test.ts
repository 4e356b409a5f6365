import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { embedReplacesText, firstEmbed } from './embeds';
import { resetMarkupConfigForTest, setMarkupConfig } from './markupConfig';
import { youtubePlayerUrl } from './EmbedFrames';

describe('first-link embed', () => {
  beforeEach(() => setMarkupConfig({ publicWebOrigin: 'https://wrenhold.example' }));
  afterEach(() => resetMarkupConfigForTest());

  it.each([
    ['invite', 'https://wrenhold.example/invite/abcd', 'invite'],
    ['a dot ends no invite code, so this is an image', 'https://wrenhold.example/invite/abcd.png', 'image'],
    ['image by extension before a query', 'https://a.example/cat.PNG?size=2', 'image'],
    ['ogg is a video', 'https://a.example/clip.ogg', 'video'],
    ['mp3 is audio', 'https://a.example/voice.mp3', 'audio'],
    ['pdf is a document', 'https://a.example/doc.pdf', 'document'],
    ['an image on YouTube is still an image', 'https://www.youtube.com/thumb.jpg', 'image'],
    ['YouTube watch', 'https://www.youtube.com/watch?v=dQw4w9WgXcQ', 'youtube'],
    ['YouTube short link', 'https://youtu.be/dQw4w9WgXcQ', 'youtube'],
    ['YouTube Shorts', 'https://youtube.com/shorts/dQw4w9WgXcQ', 'youtube'],
    ['Vimeo with a numeric first part', 'https://vimeo.com/12345', 'vimeo'],
    ['Vimeo otherwise a preview', 'https://vimeo.com/channels/staff', 'preview'],
    ['Twitch channel', 'https://www.twitch.tv/some_streamer', 'twitch'],
    ['Twitch with more path is a preview', 'https://twitch.tv/some_streamer/videos', 'preview'],
    ['Instagram reel', 'https://www.instagram.com/reel/Cxyz123/', 'instagram'],
    ['Iwara video', 'https://www.iwara.tv/video/abc123/title', 'iwara'],
    ['anything else', 'https://news.example/story', 'preview'],
  ])('%s', (_name, text, kind) => {
    expect(firstEmbed(text)?.kind).toBe(kind);
  });

  it('takes the first address after emote codes are removed', () => {
    expect(firstEmbed(':https://realm.example:pog: then https://a.example/x.gif')?.url).toBe('https://a.example/x.gif');
    expect(firstEmbed('no address here :wave:')).toBeNull();
    expect(firstEmbed('javascript:alert(1)')).toBeNull();
  });

  it.each([
    ['a bold link', '**https://x.com/someone/status/1**', { kind: 'preview', url: 'https://x.com/someone/status/1' }],
    ['a bold-italic image', '***https://a.example/cat.png***', { kind: 'image', url: 'https://a.example/cat.png' }],
    ['a spoilered link', '||https://a.example/cat.png||', null],
    ['a spoilered link before a plain one', '||https://a.example/secret.png|| https://a.example/open.png', null],
    ['a link in code before a drawn one', '`https://a.example/code.png` https://a.example/drawn.png', { kind: 'image', url: 'https://a.example/drawn.png' }],
    ['a link in a code block', '```\nhttps://a.example/code.png\n```', null],
  ])('the embed follows the link as drawn: %s', (_label, text, expected) => {
    const embed = firstEmbed(text);
    if (expected === null) expect(embed).toBeNull();
    else expect(embed).toMatchObject(expected);
  });

  it('knows the YouTube player and the short frame', () => {
    const embed = firstEmbed('https://youtube.com/shorts/dQw4w9WgXcQ');
    expect(embed).toMatchObject({ kind: 'youtube', videoId: 'dQw4w9WgXcQ', shorts: true });
    const player = new URL(youtubePlayerUrl('dQw4w9WgXcQ', 'https://page.example'));
    expect(player.origin + player.pathname).toBe('https://www.youtube.com/embed/dQw4w9WgXcQ');
    expect(Object.fromEntries(player.searchParams)).toEqual({ rel: '0', modestbranding: '1', playsinline: '1', origin: 'https://page.example', widget_referrer: 'https://page.example' });
  });

  it.each([
    ['lone YouTube address', 'https://youtu.be/dQw4w9WgXcQ', true],
    ['YouTube inside a sentence', 'look https://youtu.be/dQw4w9WgXcQ', false],
    ['lone image', ' https://a.example/cat.png ', true],
    ['lone invite', 'https://wrenhold.example/invite/abcd', true],
    ['lone X preview', 'https://x.com/someone/status/1', true],
    ['lone ordinary preview', 'https://news.example/story', false],
  ])('the address text is left out: %s', (_name, text, hidden) => {
    expect(embedReplacesText(text, firstEmbed(text))).toBe(hidden);
  });
});
