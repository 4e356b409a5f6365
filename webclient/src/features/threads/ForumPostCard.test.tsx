import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';
import { initTranslations } from '../../i18n/setup';
import { ForumPostCard } from './ForumPostCard';
import { REALM_URL, signInLocal } from './testing/fakeRealm';

const post = (fields: Record<string, unknown>) => ({ id: 4, channel_id: 8, name: 'Show and tell', created_at: 1_700_000_000, author_username: 'finch', ...fields });
const drawCard = (fields: Record<string, unknown>) => render(<ForumPostCard serverUrl={REALM_URL} post={post(fields)} onOpen={() => undefined} />);
const imageSources = (container: HTMLElement) => Array.from(container.querySelectorAll('img')).map((image) => image.getAttribute('src'));

beforeAll(async () => {
  await initTranslations('en');
});

describe('the cover of a forum post card', () => {
  afterEach(() => vi.restoreAllMocks());

  // In the desktop window a post must not make the program request the user's own network.
  it.each([
    ['a trailing-dot localhost', 'http://localhost./cover.png'],
    ['a .local name', 'http://printer.local/cover.png'],
    ['a private address', 'http://10.0.0.5/cover.png'],
  ])('from %s is not requested in the desktop window', (_case, address) => {
    installDesktopBridgeForTest({ openExternal: vi.fn() });
    signInLocal();
    const { container } = drawCard({ cover_image: address });
    expect(imageSources(container)).toEqual([]);
    expect(screen.getByRole('button', { name: 'Show and tell' })).toBeInTheDocument();
  });

  it('from the realm itself is drawn at the realm', () => {
    installDesktopBridgeForTest({ openExternal: vi.fn() });
    signInLocal();
    const { container } = drawCard({ cover_image: '/uploads/chat/cover.png' });
    expect(imageSources(container)).toEqual([`${REALM_URL}/uploads/chat/cover.png`]);
  });

  it('marked with content tags stays covered until revealed', () => {
    signInLocal();
    const { container } = drawCard({ cover_image: '/uploads/chat/cover.png', nsfw_tags: ['lewd'] });
    expect(imageSources(container)).toEqual([]);
    expect(screen.getByText('Lewd')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Show' }));
    expect(imageSources(container)).toEqual([`${REALM_URL}/uploads/chat/cover.png`]);
  });
});
