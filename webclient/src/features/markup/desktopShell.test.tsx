import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';
import { useServerStore } from '../../stores/serverStore';
import { stubHttp } from '../../test/httpStub';
import { resetLinkPreviewsForTest } from './linkPreviews';
import { mayFetch, resetTrustedOriginsForTest, trustOrigin } from './fetchPolicy';
import { MessageMarkup } from './MessageMarkup';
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

describe('where manifests and previews may come from', () => {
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
