import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useThreadStore } from '../../stores/threadStore';
import { useUIStore } from '../../stores/uiStore';
import { PERMISSIONS as P } from '../permissions';
import { ForumView } from './ForumView';
import { REALM_URL, serveRealm, signInLocal, stopServingRealm } from './testing/fakeRealm';

const forum = { id: '8', name: 'ideas', type: 'forum', position: 0 };
const post = (id: number, fields: Record<string, unknown> = {}) => ({
  id,
  channel_id: 8,
  name: `Post ${id}`,
  created_at: 1_700_000_000 + id,
  last_message_at: null,
  author_username: 'finch',
  author_display_name: null,
  archived: 0,
  ...fields,
});

/** Renders the forum and lets the posts it fetches on mount arrive. */
async function showForum() {
  let shown!: ReturnType<typeof render>;
  await act(async () => {
    shown = render(<ForumView serverUrl={REALM_URL} channel={forum} />);
  });
  return shown;
}

const cardTitles = () => within(screen.getByRole('list', { name: 'Posts' })).getAllByRole('heading').map((heading) => heading.textContent);

describe('ForumView', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  afterEach(stopServingRealm);

  it('shows the posts as cards, newest first, with author, cover image and reply count', async () => {
    signInLocal({ permissions: Number(P.CREATE_POST_IN_FORUMS) });
    serveRealm({
      'GET /api/threads/forum': {
        data: [
          post(1, { last_message_at: 1_700_000_900, message_count: 3 }),
          post(3, { author_display_name: 'Robin', cover_image: '/uploads/chat/cover.png' }),
          post(2, { archived: 1 }),
        ],
      },
    });
    await showForum();

    await waitFor(() => expect(cardTitles()).toEqual(['Post 3', 'Post 2', 'Post 1']));
    const [newest, , oldest] = within(screen.getByRole('list', { name: 'Posts' })).getAllByRole('article');
    expect(newest).toHaveTextContent('by Robin');
    expect(newest.querySelector('img')).toHaveAttribute('src', `${REALM_URL}/uploads/chat/cover.png`);
    expect(oldest).toHaveTextContent('by finch');
    expect(oldest).toHaveTextContent('3 replies');
    expect(oldest.querySelector('time')).toHaveAttribute('dateTime', new Date(1_700_000_900_000).toISOString());
    expect(screen.getByText('Archived')).toBeInTheDocument();
  });

  it('opens a post in the thread panel', async () => {
    signInLocal({ permissions: Number(P.CREATE_POST_IN_FORUMS) });
    serveRealm({ 'GET /api/threads/forum': { data: [post(1)] } });
    await showForum();

    fireEvent.click(await screen.findByRole('button', { name: 'Post 1' }));
    expect(useThreadStore.getState().activeThread).toMatchObject({ id: 1, name: 'Post 1' });
  });

  it('offers "New Post" only with the right to post, and opens its dialog', async () => {
    signInLocal({ permissions: Number(P.SEND_MESSAGES) });
    serveRealm({ 'GET /api/threads/forum': { data: [] } });
    const { unmount } = await showForum();
    expect(await screen.findByText('No posts yet. Start the first one.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'New Post' })).not.toBeInTheDocument();
    unmount();

    signInLocal({ permissions: Number(P.CREATE_POST_IN_FORUMS) });
    await showForum();
    fireEvent.click(screen.getByRole('button', { name: 'New Post' }));
    expect(useUIStore.getState().activeModal).toEqual({ id: 'NewForumPostDialog', props: { channelId: '8', channelName: 'ideas' } });
  });

  it('says when the posts could not be loaded and tries again on request', async () => {
    signInLocal({ permissions: Number(P.CREATE_POST_IN_FORUMS) });
    let answers = 0;
    serveRealm({ 'GET /api/threads/forum': () => (++answers === 1 ? { status: 500, data: { error: 'boom' } } : { data: [post(1)] }) });
    await showForum();

    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('The posts could not be loaded.');
    fireEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(cardTitles()).toEqual(['Post 1']));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});
