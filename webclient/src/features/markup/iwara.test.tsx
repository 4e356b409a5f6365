import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest, removeDesktopBridgeForTest } from '../../bridge/desktopBridge';
import { NETWORK_DOWN, stubHttp, type StubHandler } from '../../test/httpStub';
import { rankIwaraSources, resetIwaraForTest } from './iwara';
import { resetLinkPreviewsForTest } from './linkPreviews';
import { resetMarkupConfigForTest, setMarkupConfig } from './markupConfig';
import { MessageMarkup } from './MessageMarkup';
import { provideMarkupTexts } from './testTexts';

const API = 'https://iwara-api.example';
const FILES = 'https://files.iwara.example/file/abc123';
const VIDEO = 'https://www.iwara.tv/video/abc123/a-title';
const file = (name: string, view: string) => ({ name, src: { view, download: `${view}&download=1` }, type: 'video/mp4' });

describe('ranking the file list', () => {
  it.each([
    {
      case: 'best first, whatever order the list has',
      files: [file('360', 'https://f.example/360'), file('Source', 'https://f.example/src'), file('preview', 'https://f.example/pre'), file('720', 'https://f.example/720')],
      ranked: ['https://f.example/src', 'https://f.example/720', 'https://f.example/360', 'https://f.example/pre'],
    },
    { case: 'protocol-relative addresses are https', files: [file('540', '//f.example/540')], ranked: ['https://f.example/540'] },
    { case: 'the download address when there is no view address', files: [{ name: '480', src: { download: 'https://f.example/480' } }], ranked: ['https://f.example/480'] },
    { case: 'unknown names after every known one', files: [file('4k-hdr', 'https://f.example/odd'), file('240', 'https://f.example/240')], ranked: ['https://f.example/240', 'https://f.example/odd'] },
    {
      case: 'script and data addresses are never played',
      files: [file('Source', 'javascript:alert(1)'), { name: '1080', src: { view: 'data:video/mp4;base64,AA' } }, file('720', 'https://f.example/720')],
      ranked: ['https://f.example/720'],
    },
    { case: 'something that is not a list', files: { name: 'Source' }, ranked: [] },
  ])('$case', ({ files, ranked }) => {
    expect(rankIwaraSources(files)).toEqual(ranked);
  });
});

describe('an Iwara video', () => {
  let http: ReturnType<typeof stubHttp>;
  const serve = (handlers: Record<string, StubHandler>) => {
    http.stop();
    http = stubHttp(handlers);
  };
  const WORKING = {
    [`GET ${API}/video/abc123`]: () => ({ id: 'abc123', fileUrl: `${FILES}?expires=1&hash=x` }),
    [`GET ${FILES}`]: () => [file('360', 'https://f.example/360'), file('Source', 'https://f.example/src'), file('1080', 'https://f.example/1080')],
  };
  beforeAll(provideMarkupTexts);
  beforeEach(() => {
    http = stubHttp(WORKING);
    setMarkupConfig({ iwaraApi: API });
  });
  afterEach(() => {
    http.stop();
    removeDesktopBridgeForTest();
    resetIwaraForTest();
    resetLinkPreviewsForTest();
    resetMarkupConfigForTest();
  });

  it('in the desktop window plays the best source, and the next one after each playback error', async () => {
    installDesktopBridgeForTest({ openExternal: vi.fn() });
    render(<MessageMarkup text={VIDEO} />);
    expect(screen.getByRole('status')).toHaveTextContent('Resolving media...');
    const player = () => screen.getByLabelText('Iwara');
    await waitFor(() => expect(player()).toHaveAttribute('src', 'https://f.example/src'));
    fireEvent.error(player());
    expect(player()).toHaveAttribute('src', 'https://f.example/1080');
    fireEvent.error(player());
    expect(player()).toHaveAttribute('src', 'https://f.example/360');
    fireEvent.error(player());
    expect(screen.getByRole('link', { name: 'Open on Iwara' })).toHaveAttribute('href', VIDEO);
    expect(http.count(`GET ${API}/video/abc123`)).toBe(1);
  });

  it.each([
    { case: 'the API is down', handlers: { [`GET ${API}/video/abc123`]: () => NETWORK_DOWN } },
    { case: 'the video names no file list', handlers: { [`GET ${API}/video/abc123`]: () => ({ id: 'abc123' }) } },
    { case: 'the file list address is a script', handlers: { [`GET ${API}/video/abc123`]: () => ({ fileUrl: 'javascript:alert(1)' }) } },
    { case: 'the file list is empty', handlers: { ...WORKING, [`GET ${FILES}`]: () => [] } },
  ])('in the desktop window falls back to the card when $case', async ({ handlers }) => {
    serve(handlers);
    installDesktopBridgeForTest({ openExternal: vi.fn() });
    render(<MessageMarkup text={VIDEO} />);
    expect(await screen.findByRole('link', { name: 'Open on Iwara' })).toHaveAttribute('href', VIDEO);
    expect(screen.queryByLabelText('Iwara')).toBeNull();
  });

  it('in a browser shows the card and asks nothing', () => {
    const { container } = render(<MessageMarkup text={VIDEO} />);
    expect(screen.getByText('This video could not be embedded here because of browser restrictions.')).toBeInTheDocument();
    expect(container.querySelector('video')).toBeNull();
    expect(http.calls.filter((call) => call.url.startsWith(API))).toEqual([]);
  });
});
