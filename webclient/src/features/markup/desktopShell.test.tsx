import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';
import { useServerStore } from '../../stores/serverStore';
import { stubHttp } from '../../test/httpStub';
import { resetLinkPreviewsForTest } from './linkPreviews';
import { mayFetch, resetTrustedOriginsForTest, trustOrigin } from './fetchPolicy';
import { MessageMarkup } from './MessageMarkup';
import { drawnEmoteCodes } from './codeScopes';
import { resetManifestsForTest } from './manifestCache';
import { manifestsToLoad, MAX_MANIFEST_ORIGINS_PER_MESSAGE, MAX_PERSONAL_IDS_PER_MESSAGE } from './useMarkupCaches';
import { provideMarkupTexts } from './testTexts';

beforeAll(provideMarkupTexts);
afterEach(() => resetTrustedOriginsForTest());

describe('in the desktop shell', () => {
  // Previews asked by these tests find nothing, without leaving the test.
  let http: ReturnType<typeof stubHttp>;
  beforeEach(() => (http = stubHttp({})));
  afterEach(() => {
    http.stop();
    resetLinkPreviewsForTest();
  });

  it('opens links through the shell instead of a new page window', () => {
    const openExternal = vi.fn().mockResolvedValue({ ok: true });
    installDesktopBridgeForTest({ openExternal });
    render(<MessageMarkup text="see https://a.example/page" allowEmbeds={false} />);
    const click = fireEvent.click(screen.getByRole('link', { name: 'https://a.example/page' }));
    expect(click).toBe(false);
    expect(openExternal).toHaveBeenCalledWith('https://a.example/page');
  });

  it('shows a Twitch card rather than the player', () => {
    installDesktopBridgeForTest({ openExternal: vi.fn() });
    const { container } = render(<MessageMarkup text="https://twitch.tv/lantern_live" />);
    expect(container.querySelector('iframe')).toBeNull();
    expect(screen.getByText('Live Twitch embeds are blocked in the desktop app by Twitch CSP. Open in browser.')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Open Twitch stream' })).toHaveAttribute('href', 'https://twitch.tv/lantern_live');
  });

  it('plays Twitch in a frame in a browser', () => {
    const { container } = render(<MessageMarkup text="https://twitch.tv/lantern_live" />);
    const src = new URL(container.querySelector('iframe')!.getAttribute('src')!);
    expect(src.origin).toBe('https://player.twitch.tv');
    expect(Object.fromEntries(src.searchParams)).toEqual({ channel: 'lantern_live', parent: window.location.hostname, muted: 'true' });
  });
});

describe('what a message may make the desktop window load', () => {
  let http: ReturnType<typeof stubHttp>;
  beforeEach(() => {
    http = stubHttp({});
    installDesktopBridgeForTest({ openExternal: vi.fn() });
  });
  afterEach(() => {
    http.stop();
    resetLinkPreviewsForTest();
    resetManifestsForTest();
  });

  it.each([
    ['an image link', 'http://10.0.0.1/cam.png'],
    ['a video link', 'http://localhost./clip.mp4'],
    ['a sound link', 'http://printer/beep.mp3'],
    ['an older-form emote', '[[emote:cam|http://192.168.1.1/ugc/expressions/cam.png]]'],
    ['an older-form emote on a wildcard name', '[[emote:cam|http://10.0.0.1.nip.io/ugc/expressions/cam.png]]'],
  ])('%s on the user\'s own network loads nothing', (_label, text) => {
    const { container } = render(<MessageMarkup text={text} />);
    expect(container.querySelector('img, video, audio')).toBeNull();
    expect(http.calls).toEqual([]);
  });

  it('still loads media of a public host', () => {
    const { container } = render(<MessageMarkup text="https://cdn.example/cat.png and [[emote:wave|https://cdn.example/ugc/expressions/w.png]]" />);
    expect(container.querySelectorAll('img')).toHaveLength(2);
  });
});

describe('how many manifests one message may ask for', () => {
  it('asks the shown realm and at most a few other realms and accounts', () => {
    const codes = Array.from({ length: 12 }, (_, index) => `:https://r${index}.example:e: :e:acct${index}:`).join(' ');
    const wanted = manifestsToLoad(drawnEmoteCodes(`${codes} :own:`), 'https://home.example');
    expect(wanted.filter((entry) => entry.startsWith('r ') && entry !== 'r https://home.example')).toHaveLength(MAX_MANIFEST_ORIGINS_PER_MESSAGE);
    expect(wanted).toContain('r https://home.example');
    expect(wanted.filter((entry) => entry.startsWith('p '))).toHaveLength(MAX_PERSONAL_IDS_PER_MESSAGE);
  });
});

describe('where manifests and previews may come from', () => {
  it.each([
    'http://localhost./x',
    'http://LOCALHOST../x',
    'http://router/x',
    'http://printer.local/x',
    'http://nas.lan/x',
    'http://db.internal/x',
    'http://10.0.0.1.nip.io/x',
    'http://app.127-0-0-1.sslip.io/x',
    'http://anything.nip.io/x',
    'http://lvh.me/x',
    'http://192-168-1-1.example.com/x',
    'http://198.18.0.1/x',
    'http://198.19.255.254/x',
    'http://2130706433/x',
    'http://0x7f.1/x',
    'http://[::ffff:127.0.0.1]/x',
    'http://[fd00::1]/x',
    'http://[fe80::1]/x',
    'http://224.0.0.251/x',
  ])('refuses the hostile host of %s in the shell', (address) => {
    expect(mayFetch(address, true)).toBe(false);
  });


  it.each([
    ['a public realm in the shell', 'https://realm.example/api/x', true, true],
    ['loopback in the shell', 'http://127.0.0.1:3000/api/x', true, false],
    ['a private network in the shell', 'http://192.168.1.20/api/x', true, false],
    ['a private network in a browser', 'http://192.168.1.20/api/x', false, true],
    ['an IPv6 loopback in the shell', 'http://[::1]:3000/api/x', true, false],
    ['a script address anywhere', 'javascript:alert(1)', false, false],
    ['a file address anywhere', 'file:///etc/passwd', false, false],
  ])('%s', (_name, address, desktop, allowed) => {
    expect(mayFetch(address, desktop)).toBe(allowed);
  });

  it('allows a private realm the user joined or is looking at', () => {
    expect(mayFetch('http://10.0.0.5:4000/api/expressions/manifest', true)).toBe(false);
    useServerStore.setState({ servers: [{ url: 'http://10.0.0.5:4000' } as never] });
    expect(mayFetch('http://10.0.0.5:4000/api/expressions/manifest', true)).toBe(true);
    trustOrigin('http://localhost:3002/some/path');
    expect(mayFetch('http://localhost:3002/api/expressions/manifest', true)).toBe(true);
  });
});
