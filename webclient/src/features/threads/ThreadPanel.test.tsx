import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useChannelStore } from '../../stores/channelStore';
import { useThreadStore } from '../../stores/threadStore';
import { PERMISSIONS as P } from '../permissions';
import { REALM_URL, serveRealm, signInLocal, stopServingRealm } from './testing/fakeRealm';
import { ThreadPanel } from './ThreadPanel';

const thread = (fields: Record<string, unknown> = {}) => ({ id: 4, channel_id: '5', name: 'Release plans', created_by: 7, created_at: 1_000, archived: 0, ...fields });
const bits = (...wanted: bigint[]) => Number(wanted.reduce((all, bit) => all | bit, 0n));
const WRITE_IN_THREADS = bits(P.SEND_MESSAGES_IN_THREADS);

function showChannels(activeId = '5') {
  useChannelStore.getState().setChannels([
    { id: '5', name: 'general', type: 'basic', position: 0 },
    { id: '6', name: 'random', type: 'basic', position: 1 },
    { id: '8', name: 'ideas', type: 'forum', position: 2 },
  ]);
  useChannelStore.getState().setActiveChannelId(activeId);
}

/** Renders the panel and lets the thread list it fetches on mount arrive. */
async function showPanel() {
  await act(async () => {
    render(<ThreadPanel serverUrl={REALM_URL} />);
  });
}

const panel = () => screen.getByRole('complementary', { name: 'Thread' });
const MANAGE_BUTTONS = ['Rename thread', 'Archive thread', 'Delete thread'];
const shownManageButtons = () => MANAGE_BUTTONS.filter((name) => screen.queryByRole('button', { name }));

describe('ThreadPanel', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    showChannels();
    serveRealm({ 'GET /api/threads': { data: [] } });
  });
  afterEach(stopServingRealm);

  it('shows the open thread by name with its replies, a composer named after it, and closes', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    useThreadStore.getState().setActiveThread(thread());
    await showPanel();

    expect(within(panel()).getByRole('heading', { name: 'Release plans' })).toBeInTheDocument();
    expect(within(panel()).getByRole('log', { name: 'Messages' })).toBeInTheDocument();
    expect(within(panel()).getByRole('textbox', { name: 'Message thread Release plans' })).toBeInTheDocument();

    await act(async () => {
      fireEvent.click(within(panel()).getByRole('button', { name: 'Close thread' }));
    });
    expect(screen.queryByRole('complementary', { name: 'Thread' })).not.toBeInTheDocument();
    expect(useThreadStore.getState().activeThreadId).toBeNull();
  });

  it.each([
    ['the thread is archived', WRITE_IN_THREADS, thread({ archived: 1 }), '5', 'This thread is archived. Unarchive it to reply.'],
    ['the user may not write in threads', bits(P.SEND_MESSAGES), thread(), '5', 'You do not have permission to reply here.'],
    ['a forum post needs the posts right, not the threads one', WRITE_IN_THREADS, thread({ channel_id: '8' }), '8', 'You do not have permission to reply here.'],
  ])('has no composer when %s', async (_case, permissions, open, channelId, notice) => {
    signInLocal({ permissions });
    showChannels(channelId);
    useThreadStore.getState().setActiveThread(open);
    await showPanel();
    expect(within(panel()).queryByRole('textbox')).not.toBeInTheDocument();
    expect(within(panel()).getByText(notice)).toBeInTheDocument();
  });

  it('answers in a forum post with the posts right', async () => {
    signInLocal({ permissions: bits(P.SEND_MESSAGES_IN_POSTS) });
    showChannels('8');
    useThreadStore.getState().setActiveThread(thread({ channel_id: '8', name: 'Cover art' }));
    await showPanel();
    expect(within(panel()).getByRole('textbox', { name: 'Message thread Cover art' })).toBeInTheDocument();
  });

  it('shows what opened a forum post above its replies, as plain text with its images', async () => {
    signInLocal({ permissions: bits(P.SEND_MESSAGES_IN_POSTS) });
    showChannels('8');
    const opening = {
      id: 55,
      channel_id: 8,
      thread_id: null,
      display_name: 'Robin',
      content: '<b>Two drafts</b> so far',
      created_at: 1,
      attachments: [{ url: '/uploads/chat/draft%201.png', mime: 'image/png' }, { url: '/uploads/chat/notes.pdf', mime: 'application/pdf' }],
    };
    const http = serveRealm({ 'GET /api/messages/8': { data: [{ id: 54, channel_id: 8, content: 'older post', created_at: 1 }, opening] } });
    useThreadStore.getState().setActiveThread(thread({ channel_id: 8, name: 'Cover art', parent_message_id: 55 }));
    await showPanel();

    expect(await within(panel()).findByText('<b>Two drafts</b> so far')).toBeInTheDocument();
    expect(within(panel()).getByText('Robin')).toBeInTheDocument();
    expect(within(panel()).getByRole('img', { name: 'draft 1.png' })).toHaveAttribute('src', `${REALM_URL}/uploads/chat/draft%201.png`);
    expect(within(panel()).getByRole('link', { name: 'notes.pdf' })).toHaveAttribute('href', `${REALM_URL}/uploads/chat/notes.pdf`);
    expect(within(panel()).queryByText('older post')).not.toBeInTheDocument();
    expect(http.calls[0].params).toMatchObject({ before: 56 });
  });

  it.each([
    ['its starter', { serverUserId: 7, permissions: 0 }, MANAGE_BUTTONS],
    ['a member who did not start it', { serverUserId: 8, permissions: bits(P.SEND_MESSAGES_IN_THREADS) }, []],
    ['a post moderator', { serverUserId: 8, permissions: bits(P.MANAGE_POSTS) }, MANAGE_BUTTONS],
    ['a message moderator', { serverUserId: 8, permissions: bits(P.MANAGE_MESSAGES) }, MANAGE_BUTTONS],
    ['the owner', { serverUserId: 8, permissions: 0, isOwner: true }, MANAGE_BUTTONS],
  ])('offers rename, archive and delete to %s only when allowed', async (_case, user, expected) => {
    signInLocal({ id: 'account-1', ...user });
    useThreadStore.getState().setActiveThread(thread());
    await showPanel();
    expect(shownManageButtons()).toEqual(expected);
  });

  it('deletes the open thread after the confirmation and closes the panel', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    useThreadStore.getState().setThreads('5', [thread()]);
    useThreadStore.getState().setActiveThread(thread());
    let deleted = false;
    const http = serveRealm({
      'GET /api/threads': () => ({ data: deleted ? [] : [thread()] }),
      'DELETE /api/threads/4': () => {
        deleted = true;
        return { data: { ok: true } };
      },
    });
    await showPanel();

    fireEvent.click(screen.getByRole('button', { name: 'Delete thread' }));
    const dialog = screen.getByRole('alertdialog', { name: 'Delete Thread' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete' }));

    await waitFor(() => expect(screen.queryByRole('complementary', { name: 'Thread' })).not.toBeInTheDocument());
    expect(http.keys()).toContain('DELETE /api/threads/4');
    expect(useThreadStore.getState().threadsByChannel['5']).toEqual([]);
  });

  it('renames the thread through its dialog', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    useThreadStore.getState().setActiveThread(thread());
    const http = serveRealm({ 'GET /api/threads': { data: [] }, 'PATCH /api/threads/4': ({ body }) => ({ data: thread(body as Record<string, unknown>) }) });
    await showPanel();

    fireEvent.click(screen.getByRole('button', { name: 'Rename thread' }));
    const name = within(screen.getByRole('dialog', { name: 'Rename Thread' })).getByRole('textbox', { name: 'Thread name' });
    expect(name).toHaveValue('Release plans');
    fireEvent.change(name, { target: { value: '  Launch day  ' } });
    fireEvent.submit(name);

    expect(await within(panel()).findByRole('heading', { name: 'Launch day' })).toBeInTheDocument();
    expect(http.calls.find((call) => call.key === 'PATCH /api/threads/4')?.body).toEqual({ name: 'Launch day' });
  });

  it('lists the channel\'s threads in the "Threads" menu and opens the chosen one', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    const http = serveRealm({ 'GET /api/threads': { data: [thread(), thread({ id: 6, name: 'Old bugs', archived: 1 })] } });
    await showPanel();
    await waitFor(() => expect(useThreadStore.getState().threadsByChannel['5']).toHaveLength(2));
    expect(http.calls[0].params).toEqual({ channelId: '5' });

    fireEvent.click(screen.getByRole('button', { name: 'Threads' }));
    const menu = screen.getByRole('menu', { name: 'Threads of this channel' });
    expect(within(menu).getAllByRole('menuitemradio').map((item) => item.textContent)).toEqual(['Release plans', 'Old bugs (archived)']);
    await act(async () => {
      fireEvent.click(within(menu).getByRole('menuitemradio', { name: 'Old bugs (archived)' }));
    });

    expect(within(panel()).getByRole('heading', { name: 'Old bugs' })).toBeInTheDocument();
  });

  it('shows no thread opened on another realm, and closes it', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    useThreadStore.getState().setActiveThread(thread(), 'http://other-realm.test');
    await showPanel();
    expect(screen.queryByRole('complementary', { name: 'Thread' })).not.toBeInTheDocument();
    expect(useThreadStore.getState().activeThread).toBeNull();
  });

  it('closes the thread when another channel is opened, and offers no threads menu in a forum', async () => {
    signInLocal({ permissions: WRITE_IN_THREADS });
    useThreadStore.getState().setActiveThread(thread());
    await showPanel();
    expect(panel()).toBeInTheDocument();

    act(() => useChannelStore.getState().setActiveChannelId('8'));
    expect(screen.queryByRole('complementary', { name: 'Thread' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Threads' })).not.toBeInTheDocument();
  });
});
