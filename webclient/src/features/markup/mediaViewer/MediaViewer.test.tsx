import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { configureRealtime, resetRealtime } from '../../../realtime';
import { createFakeHost, installFakeSockets, type FakeSocket } from '../../../realtime/testing/fakeSocket';
import { resetAllStores } from '../../../stores/resetRegistry';
import { useChannelStore, toChannel } from '../../../stores/channelStore';
import { useServerStore } from '../../../stores/serverStore';
import { stubHttp } from '../../../test/httpStub';
import { resetContentPreferencesForTest } from '../contentPreferences';
import { MessageMarkup } from '../MessageMarkup';
import { provideMarkupTexts } from '../testTexts';
import { FORWARDED_CLOSE_MS } from './ForwardMediaDialog';
import { MediaViewerHost } from './MediaViewerHost';
import { openForwardMedia, useMediaViewerStore } from './mediaViewerStore';

const REALM = 'http://realm.test';
const ATTACHMENTS = [
  { url: '/uploads/chat/one.png', name: 'one.png', mime: 'image/png' },
  { url: '/uploads/chat/clip.mp4', name: 'clip.mp4', mime: 'video/mp4' },
  { url: '/uploads/chat/secret.png', name: 'secret.png', mime: 'image/png', nsfw_tags: ['spoiler'] },
];

let http: ReturnType<typeof stubHttp>;
beforeAll(provideMarkupTexts);
beforeEach(() => {
  // Preferences that show everything: what stays covered is covered by its own tag.
  http = stubHttp({ [`GET ${REALM}/api/profile/content-social-preferences`]: () => ({ allowNsfw: true, nsfwLewds: true, nsfwBlood: true, nsfwGore: true }) });
  useServerStore.getState().setActiveServerUrl(REALM);
});
afterEach(() => {
  http.stop();
  resetContentPreferencesForTest();
  resetAllStores();
});

function showMessage() {
  return render(
    <>
      <MessageMarkup text="look <img1> <img3>" attachments={ATTACHMENTS} realmAddress={REALM} senderName="Robin" senderAvatar={`${REALM}/avatars/robin.png`} />
      <MediaViewerHost />
    </>,
  );
}

const viewer = () => screen.getByRole('dialog', { name: 'Media viewer' });

describe('the media viewer', () => {
  it('opens over every attachment at the clicked one, with the sender, and walks them with the arrow keys', async () => {
    showMessage();
    fireEvent.click(screen.getByRole('button', { name: 'one.png' }));
    expect(within(viewer()).getByText('Robin')).toBeInTheDocument();
    expect(within(viewer()).getByRole('img', { name: 'one.png' })).toHaveAttribute('src', `${REALM}/uploads/chat/one.png`);
    expect(within(viewer()).getByText('1 of 3')).toBeInTheDocument();
    fireEvent.keyDown(viewer(), { key: 'ArrowRight' });
    expect(within(viewer()).getByLabelText('clip.mp4').tagName).toBe('VIDEO');
    // Going back past the first comes round to the last.
    fireEvent.keyDown(viewer(), { key: 'ArrowLeft' });
    fireEvent.keyDown(viewer(), { key: 'ArrowLeft' });
    expect(within(viewer()).getByText('3 of 3')).toBeInTheDocument();
  });

  it('keeps a tagged attachment covered inside the viewer until it is revealed there', async () => {
    showMessage();
    fireEvent.click(screen.getByRole('button', { name: 'Show' }));
    fireEvent.click(screen.getByRole('button', { name: 'secret.png' }));
    expect(within(viewer()).queryByRole('img', { name: 'secret.png' })).toBeNull();
    fireEvent.click(within(viewer()).getByRole('button', { name: 'Show' }));
    expect(within(viewer()).getByRole('img', { name: 'secret.png' })).toBeInTheDocument();
    // The neighbour and back: the cover is there again.
    fireEvent.keyDown(viewer(), { key: 'ArrowRight' });
    fireEvent.keyDown(viewer(), { key: 'ArrowLeft' });
    expect(within(viewer()).queryByRole('img', { name: 'secret.png' })).toBeNull();
  });

  it('keeps the focus inside, closes on Escape and gives the focus back to the image', async () => {
    const user = userEvent.setup();
    showMessage();
    const opener = screen.getByRole('button', { name: 'one.png' });
    await user.click(opener);
    const close = within(viewer()).getByRole('button', { name: 'Close' });
    expect(close).toHaveFocus();
    const controls = ['Forward', 'Download', 'Open in browser', 'Close', 'Previous', 'Next'];
    for (let step = 0; step < controls.length + 2; step += 1) {
      await user.tab();
      expect(viewer().contains(document.activeElement)).toBe(true);
    }
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog', { name: 'Media viewer' })).toBeNull();
    expect(opener).toHaveFocus();
  });

  it('offers the full address to download and open, never the thumbnail', () => {
    render(
      <>
        <MessageMarkup text="<img1>" attachments={[{ url: '/uploads/chat/big.png', thumbnailUrl: '/uploads/chat/big.thumb.png', mime: 'image/png' }]} realmAddress={REALM} />
        <MediaViewerHost />
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'big.png' }));
    expect(within(viewer()).getByRole('link', { name: 'Download' })).toHaveAttribute('href', `${REALM}/uploads/chat/big.png`);
    expect(within(viewer()).getByRole('link', { name: 'Open in browser' })).toHaveAttribute('rel', 'noreferrer noopener');
  });
});

describe('the Forward Media dialog', () => {
  let socket: FakeSocket;
  beforeEach(() => {
    const fakes = installFakeSockets();
    socket = fakes.registry.open(REALM, 'token').socket as FakeSocket;
    configureRealtime(createFakeHost({ activeRealm: REALM }));
    useServerStore.setState({ servers: [{ url: REALM, name: 'Lantern Hall' } as never] });
    useChannelStore.getState().setChannels(
      [
        { id: 1, name: 'general', type: 'text', position: 0 },
        { id: 2, name: 'gallery', type: 'media', position: 1 },
        { id: 3, name: 'Lounge', type: 'voice', position: 2 },
        { id: 4, name: 'ideas', type: 'forum', position: 3 },
      ].map(toChannel),
    );
  });
  afterEach(() => {
    resetRealtime();
    configureRealtime(null);
  });

  it('sends the address to the chosen channel with where it came from, says "Forwarded" and closes after 2.5 seconds', async () => {
    socket.ackAnswers.set('message:send', { ok: true, message: { id: 9 } });
    render(<MediaViewerHost />);
    act(() => openForwardMedia(`${REALM}/uploads/chat/one.png`));
    const dialog = screen.getByRole('dialog', { name: 'Forward Media' });
    expect(within(dialog).getAllByRole('listitem').map((item) => item.textContent)).toEqual(['generalSend', 'gallerySend']);
    fireEvent.change(within(dialog).getByPlaceholderText('Search channels or DMs...'), { target: { value: '#GAL' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Forward to #gallery' }));
    const before = Math.floor(Date.now() / 1000);
    await screen.findByText('Forwarded');
    const shownAt = Date.now();
    const [sent] = socket.emitsOf('message:send') as { forwardMeta: { at: number } }[];
    expect(sent).toEqual({ channelId: '2', content: `${REALM}/uploads/chat/one.png`, forwardMeta: { serverName: 'Lantern Hall', at: expect.any(Number) } });
    expect(sent.forwardMeta.at - before).toBeLessThanOrEqual(1);
    await waitFor(() => expect(useMediaViewerStore.getState().forward).toBeNull(), { timeout: FORWARDED_CLOSE_MS + 3_000 });
    expect(Date.now() - shownAt).toBeGreaterThanOrEqual(FORWARDED_CLOSE_MS - 50);
  });

  it.each([
    { case: "the realm's refusal", ack: { ok: false, error: 'Missing permission: SEND_MESSAGES' }, shown: 'Missing permission: SEND_MESSAGES' },
    { case: 'no answer', ack: undefined, shown: 'operation has timed out' },
  ])('stays open and shows $case', async ({ ack, shown }) => {
    if (ack) socket.ackAnswers.set('message:send', ack);
    render(<MediaViewerHost />);
    act(() => openForwardMedia(`${REALM}/uploads/chat/one.png`));
    fireEvent.click(screen.getByRole('button', { name: 'Forward to #general' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(shown);
    expect(screen.queryByText('Forwarded')).toBeNull();
    expect(screen.getByRole('button', { name: 'Forward to #general' })).toBeEnabled();
  });

  it('is reached from the viewer', () => {
    render(
      <>
        <MessageMarkup text="<img1>" attachments={ATTACHMENTS} realmAddress={REALM} />
        <MediaViewerHost />
      </>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'one.png' }));
    fireEvent.click(within(viewer()).getByRole('button', { name: 'Forward' }));
    expect(useMediaViewerStore.getState().forward).toEqual({ url: `${REALM}/uploads/chat/one.png` });
    expect(screen.getByRole('dialog', { name: 'Forward Media' })).toBeInTheDocument();
  });
});

