import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useServerStore } from '../../stores/serverStore';
import { useSettingsStore } from '../../stores/settingsStore';
import { stubHttp } from '../../test/httpStub';
import { resetContentPreferencesForTest } from './contentPreferences';
import { loadLinkPreview, resetLinkPreviewsForTest } from './linkPreviews';
import { resetManifestsForTest } from './manifestCache';
import { resetMarkupConfigForTest, setMarkupConfig } from './markupConfig';
import { MessageMarkup } from './MessageMarkup';
import { provideMarkupTexts } from './testTexts';

const realm = 'https://realm.example';
const manifest = {
  emotes: [
    { name: 'wave', file_url: '/ugc/expressions/wave.png' },
    { name: 'pog', file_url: '/ugc/expressions/pog.png' },
  ],
  stickers: [{ name: 'party', file_url: '/ugc/expressions/party.png' }],
};

let http: ReturnType<typeof stubHttp>;

beforeAll(provideMarkupTexts);

beforeEach(() => {
  http = stubHttp({
    [`GET ${realm}/api/expressions/manifest`]: () => manifest,
    [`GET ${realm}/api/embeds`]: () => ({ embed: { title: 'A story', description: 'Told well', siteName: 'News', image: '/cover.png' } }),
  });
  setMarkupConfig({ publicWebOrigin: 'https://wrenhold.example' });
});

afterEach(() => {
  http.stop();
  resetManifestsForTest();
  resetLinkPreviewsForTest();
  resetContentPreferencesForTest();
  resetMarkupConfigForTest();
});

const emoteImages = () => Array.from(document.querySelectorAll<HTMLImageElement>('img[title]'));

describe('emotes in messages', () => {
  it.each([
    ['codes alone take the size setting', ':wave: :pog:  :wave:', undefined, 128],
    ['codes with a word are 48 pixels', 'hi :wave: :pog:', undefined, 48],
    ['an address counts as nothing else', ':wave: https://a.example/x', undefined, 128],
    ['the override wins', 'hi :wave:', 20, 20],
  ])('%s', async (_name, text, override, size) => {
    render(<MessageMarkup text={text} realmAddress={realm} emoteSizePx={override} allowEmbeds={false} />);
    await waitFor(() => expect(emoteImages().length).toBeGreaterThan(0));
    for (const image of emoteImages()) expect(image).toHaveAttribute('width', String(size));
    expect(emoteImages()[0]).toHaveAttribute('src', `${realm}/ugc/expressions/wave.png`);
  });

  it('draws stickers only for sticker codes, and the skull emoji whatever the data sets say', async () => {
    render(<MessageMarkup text=":sticker:party: :sticker:wave: :party: :skull:" realmAddress={realm} />);
    await waitFor(() => expect(screen.getAllByTitle('party')[0]).toHaveAttribute('src', `${realm}/ugc/expressions/party.png`));
    expect(screen.getByText(/:sticker:wave:/)).toBeInTheDocument();
    // An unmarked code finds a sticker second.
    expect(screen.getAllByTitle('party')).toHaveLength(2);
    expect(screen.getByRole('img', { name: 'skull' })).toHaveTextContent('\u{1F480}');
    expect(http.count(`GET ${realm}/api/expressions/manifest`)).toBe(1);
  });

  it('leaves codes of an unreachable realm as text', async () => {
    render(<MessageMarkup text=":https://gone.example:pog: ok" realmAddress={realm} />);
    await waitFor(() => expect(http.count('GET https://gone.example/api/expressions/manifest')).toBe(1));
    expect(screen.getByText(/:https:\/\/gone\.example:pog: ok/)).toBeInTheDocument();
  });
});

describe('formatting', () => {
  it('reveals a spoiler by click, Enter or Space', () => {
    render(<MessageMarkup text="a ||one|| ||two|| ||three||" />);
    const [first, second, third] = screen.getAllByRole('button', { name: 'Spoiler' });
    fireEvent.click(first);
    fireEvent.keyDown(second, { key: 'Enter' });
    fireEvent.keyDown(third, { key: ' ' });
    expect(screen.queryAllByRole('button', { name: 'Spoiler' })).toHaveLength(0);
    expect(screen.getByText('three')).toBeVisible();
  });

  it('copies a code block and says so for two seconds', async () => {
    vi.useFakeTimers();
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    render(<MessageMarkup text={'```\nlet x = 1;\n```'} />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Copy' })));
    expect(writeText).toHaveBeenCalledWith('let x = 1;');
    expect(screen.getByRole('button', { name: 'Copied!' })).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(2_000));
    expect(screen.getByRole('button', { name: 'Copy' })).toBeInTheDocument();
    vi.useRealTimers();
  });

  it('draws hostile text as text', () => {
    const hostile = '<script>alert(1)</script> <img src=x onerror=alert(1)> [x](javascript:alert(1)) &lt;b&gt; "><svg onload=alert(1)> [[emote:x|javascript:alert(1)/ugc/expressions/]]';
    const { container } = render(<MessageMarkup text={hostile} />);
    expect(container.querySelector('script, svg, iframe')).toBeNull();
    expect(container.querySelectorAll('img')).toHaveLength(0);
    expect(container.querySelector('[onerror], [onload]')).toBeNull();
    expect(container.querySelectorAll('a')).toHaveLength(0);
    expect(container.textContent).toContain('<script>alert(1)</script>');
    expect(container.textContent).toContain('&lt;b&gt;');
  });
});

describe('links and embeds', () => {
  it('opens links in a new window without a referrer and invites in the invite dialog', () => {
    const onOpenInvite = vi.fn();
    render(<MessageMarkup text="see https://a.example/x and https://wrenhold.example/invite/abcd" allowEmbeds={false} onOpenInvite={onOpenInvite} />);
    const link = screen.getByRole('link', { name: 'https://a.example/x' });
    expect(link).toHaveAttribute('target', '_blank');
    expect(link).toHaveAttribute('rel', 'noreferrer noopener');
    fireEvent.click(screen.getByRole('link', { name: 'https://wrenhold.example/invite/abcd' }));
    expect(onOpenInvite).toHaveBeenCalledWith('abcd', 'https://wrenhold.example/invite/abcd');
  });

  it.each([
    ['a lone YouTube address shows only the player', 'https://youtu.be/dQw4w9WgXcQ', false],
    ['the same address in a sentence shows both', 'watch https://youtu.be/dQw4w9WgXcQ', true],
  ])('%s', (_name, text, textShown) => {
    const { container } = render(<MessageMarkup text={text} />);
    const frame = container.querySelector('iframe');
    expect(frame?.getAttribute('src')).toMatch(/^https:\/\/www\.youtube\.com\/embed\/dQw4w9WgXcQ\?/);
    expect(frame?.getAttribute('sandbox')).toContain('allow-scripts');
    expect(screen.queryByRole('link', { name: 'https://youtu.be/dQw4w9WgXcQ' }) !== null).toBe(textShown);
  });

  it('draws an invite card for an invite', () => {
    render(<MessageMarkup text="https://wrenhold.example/app/invite/abcd" />);
    expect(screen.getByText('Wrenhold Invite')).toBeInTheDocument();
    expect(screen.getByText('https://wrenhold.example/invite/abcd')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Open invite' })).toBeInTheDocument();
  });

  it('asks the realm for a preview once and draws its card', async () => {
    useServerStore.getState().setActiveServerUrl(realm);
    render(
      <>
        <MessageMarkup text="https://news.example/story" />
        <MessageMarkup text="again https://news.example/story" />
      </>,
    );
    await waitFor(() => expect(screen.getAllByText('A story')).toHaveLength(2));
    expect(document.querySelector('img')).toHaveAttribute('src', `${realm}/cover.png`);
    expect(http.count(`GET ${realm}/api/embeds`)).toBe(1);
  });

  it.each([
    ['an X post whose preview draws', 'https://x.com/someone/status/1', 'ok', false],
    ['an X post whose preview fails', 'https://x.com/someone/status/1', 'fail', true],
    ['a Kick channel whose preview fails', 'https://kick.com/streamer', 'fail', true],
  ])('a lone address of %s: shown while the preview loads, hidden only once it draws', async (_label, text, outcome, shownAtEnd) => {
    useServerStore.getState().setActiveServerUrl(realm);
    let answer: () => void = () => {};
    const gate = new Promise<void>((resolve) => (answer = resolve));
    http.stop();
    http = stubHttp({
      [`GET ${realm}/api/embeds`]: async () => {
        await gate;
        return outcome === 'ok' ? { embed: { title: 'A post', siteName: 'X' } } : { embed: null };
      },
    });
    render(<MessageMarkup text={text} />);
    expect(screen.getByRole('link', { name: text })).toBeInTheDocument();
    await act(async () => answer());
    await waitFor(() => expect(http.count(`GET ${realm}/api/embeds`)).toBe(1));
    if (shownAtEnd) {
      // The same request the renderer made: settled once it resolves.
      await act(async () => {
        await loadLinkPreview(text);
      });
      expect(screen.getByRole('link', { name: text })).toBeInTheDocument();
    } else {
      await waitFor(() => expect(screen.getByText('A post')).toBeInTheDocument());
      expect(screen.queryByRole('link', { name: text })).toBeNull();
    }
  });

  it.each([
    ['a path', 'https://docs.example/wiki/:wave:/Page'],
    ['a query', 'https://docs.example/find?q=:wave:&page=2'],
  ])('keeps an address whole when %s holds an emote code, and never looks it up', (_label, address) => {
    render(<MessageMarkup text={`see ${address} now`} realmAddress={realm} allowEmbeds={false} />);
    expect(screen.getByRole('link', { name: address })).toHaveAttribute('href', address);
    expect(document.querySelector('img')).toBeNull();
    expect(http.count(`GET ${realm}/api/expressions/manifest`)).toBe(0);
  });

  it('draws an address with a right-to-left override as text with the override shown, and embeds nothing', () => {
    const { container } = render(<MessageMarkup text={'https://evil.example/\u202Egnp.exe'} />);
    expect(screen.queryByRole('link')).toBeNull();
    expect(container.textContent).toBe('https://evil.example/[U+202E]gnp.exe');
    expect(http.calls).toEqual([]);
  });

  it('draws no embed for a spoilered link, and asks the preview of a bold link without its markers', async () => {
    useServerStore.getState().setActiveServerUrl(realm);
    const { container } = render(<MessageMarkup text="||https://a.example/secret.png||" />);
    expect(container.querySelector('img')).toBeNull();
    render(<MessageMarkup text="**https://news.example/story**" />);
    await waitFor(() => expect(screen.getByText('A story')).toBeInTheDocument());
    expect(http.calls.find((call) => call.url === `${realm}/api/embeds`)?.config.params).toEqual({ url: 'https://news.example/story' });
  });

  it('looks up no code written inside code', async () => {
    render(<MessageMarkup text={'`:https://elsewhere.example:wave:` and\n```\n:https://other.example:pog:\n```'} realmAddress={realm} />);
    await act(async () => undefined);
    expect(http.calls.filter((call) => call.url.includes('/api/expressions/manifest'))).toEqual([]);
  });

  it('draws forwarded media instead of its JSON', () => {
    render(<MessageMarkup text={JSON.stringify({ __wrenhold_fwd__: { s: 'Lantern Hall', t: 1_700_000_000, u: 'https://a.example/x.png' } })} />);
    expect(screen.getByText(/^↗ Forwarded from Lantern Hall • /)).toBeInTheDocument();
    expect(document.querySelector('img')).toHaveAttribute('src', 'https://a.example/x.png');
  });
});

describe('attachments', () => {
  const attachments = [
    { url: '/uploads/a.png', name: 'a.png', mime: 'image/png', nsfw_tags: ['blood'] },
    { url: '/uploads/b.png', name: 'b.png', mime: 'image/png' },
  ];

  it('keeps tagged attachments covered until the preferences have loaded', async () => {
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    http.stop();
    http = stubHttp({
      [`GET ${realm}/api/profile/content-social-preferences`]: async () => {
        await gate;
        return { allowNsfw: true, nsfwLewds: true, nsfwBlood: true, nsfwGore: true };
      },
    });
    useServerStore.getState().setActiveServerUrl(realm);
    render(<MessageMarkup text="<img1> and <?img2> and <img3>" attachments={attachments} realmAddress={realm} />);
    expect(screen.getByRole('img', { name: 'b.png' })).toHaveAttribute('src', `${realm}/uploads/b.png`);
    expect(screen.queryByRole('img', { name: 'a.png' })).toBeNull();
    expect(screen.getByText('Blood')).toBeInTheDocument();
    expect(screen.queryByText(/img3/)).toBeNull();
    await act(async () => release());
    await waitFor(() => expect(screen.getByRole('img', { name: 'a.png' })).toBeInTheDocument());
  });

  it.each([
    ['a sound', { url: '/uploads/s.mp3', name: 's.mp3', mime: 'audio/mpeg', nsfw_tags: ['spoiler'] }, 'audio'],
    ['a video', { url: '/uploads/v.mp4', name: 'v.mp4', mime: 'video/mp4', nsfw_tags: ['spoiler'] }, 'video'],
  ])('keeps %s tagged spoiler behind its cover', (_label, attachment, element) => {
    const { container } = render(<MessageMarkup text="<img1>" attachments={[attachment]} realmAddress={realm} />);
    expect(screen.getByText('Spoiler')).toBeInTheDocument();
    expect(container.querySelector(element)).toBeNull();
  });

  it('drops every placeholder without attachments', () => {
    useSettingsStore.getState().setSetting('emoteSizePx', 64);
    const { container } = render(<MessageMarkup text="x <img1> y" />);
    expect(container.textContent).toBe('x  y');
  });
});
