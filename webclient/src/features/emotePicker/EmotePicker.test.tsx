import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore, type RealmServerEntry } from '../../stores/serverStore';
import { fakeJwt, status, stubHttp } from '../../test/httpStub';
import { EmotePicker, type EmotePickerProps } from './EmotePicker';
import { RECENT_KEY } from './recent';

const REALM = 'http://realm.test';
const OTHER = 'http://other.test:4000';
const entry = (url: string, name: string, token: string): RealmServerEntry => ({
  url,
  name,
  icon: null,
  token,
  info: null,
  prefs: { muted: false, badgeMode: 'all', mentionScope: 'everyone' },
  realmTrust: { state: 'trusted', approvedIdentity: null, seenIdentity: null, approvedAt: null, lastSeenAt: null, lastError: null },
});

function signInCentral() {
  useAuthStore.getState().patch({ isAuthenticated: true, token: fakeJwt({ sub: '1001', type: 'central' }), user: { id: '1001', username: 'wren', accountType: 'central' } });
  useServerStore.getState().patch({ servers: [entry(REALM, 'Home Realm', 'home-token'), entry(OTHER, 'Other Realm', 'other-token')], activeServerUrl: REALM });
}

function renderPicker(props: Partial<EmotePickerProps> = {}) {
  const onInsert = vi.fn();
  const onClose = vi.fn();
  const onTabChange = vi.fn();
  const view = render(<EmotePicker realmUrl={REALM} rights={{ emotes: true, stickers: false }} tab="emojis" onTabChange={onTabChange} onInsert={onInsert} onClose={onClose} {...props} />);
  return { ...view, onInsert, onClose, onTabChange };
}

const source = (name: RegExp | string) => within(screen.getByRole('navigation', { name: 'Sources' })).getByRole('button', { name });

describe('EmotePicker', () => {
  let http: ReturnType<typeof stubHttp>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    signInCentral();
    http = stubHttp({
      [`GET ${REALM}/api/expressions/manifest`]: () => ({ emotes: [{ name: 'wave', file_url: '/u/wave.png' }, { name: 'pog', file_url: '/u/pog.png' }], stickers: [{ name: 'party', file_url: '/u/party.png' }] }),
      [`GET ${OTHER}/api/expressions/manifest`]: () => ({ emotes: [{ name: 'hello', file_url: '/u/hello.png' }], stickers: [{ name: 'cake', file_url: '/u/cake.png' }] }),
      [`GET ${AUTH_BASE}/api/profile/personal-expressions/manifest`]: () => ({ emotes: [{ name: 'angel', file_url: '/p/angel.png' }] }),
    });
    return () => http.stop();
  });

  it('opens on the current realm, reads its manifest without any token, and inserts the local code', async () => {
    const { onInsert } = renderPicker();
    expect(source('Home Realm (this server)')).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(await screen.findByRole('button', { name: 'wave' }));
    expect(onInsert).toHaveBeenCalledWith(':wave:');
    const call = http.calls.find((candidate) => candidate.url === `${REALM}/api/expressions/manifest`);
    // A manifest is public: no realm, trusted or not, is handed a token for it.
    expect(call?.authorization).toBeNull();
    await waitFor(() => expect(http.count(`GET ${AUTH_BASE}/api/profile/personal-expressions/manifest`)).toBe(1));
  });

  it.each([
    ['a path on the central service', '/avatars/me.png', `${AUTH_BASE}/avatars/me.png`],
    ['an address elsewhere', 'https://cdn.test/me.png', 'https://cdn.test/me.png'],
    ['a script address', 'javascript:alert(1)', null],
  ])('draws the user’s avatar on personal emoji from %s', (_case, avatar, src) => {
    useAuthStore.getState().updateUser({ avatar });
    renderPicker();
    expect(source('Personal Emojis').querySelector('img')?.getAttribute('src') ?? null).toBe(src);
  });

  it('inserts another realm’s emote in the origin form and a personal one with the central id', async () => {
    const { onInsert } = renderPicker();
    fireEvent.click(source('Other Realm'));
    fireEvent.click(await screen.findByRole('button', { name: 'hello' }));
    fireEvent.click(source('Personal Emojis'));
    fireEvent.click(await screen.findByRole('button', { name: 'angel' }));
    expect(onInsert.mock.calls).toEqual([[`:${OTHER}:hello:`], [':angel:1001:']]);
  });

  it('reads the manifest of a realm whose identity changed without its token', async () => {
    useServerStore.getState().updateServer(OTHER, { realmTrust: { ...useServerStore.getState().servers[1].realmTrust, state: 'changed' } });
    renderPicker();
    fireEvent.click(source('Other Realm'));
    await screen.findByRole('button', { name: 'hello' });
    const calls = http.calls.filter((call) => call.url === `${OTHER}/api/expressions/manifest`);
    expect(calls.map((call) => call.authorization)).toEqual([null]);
  });

  it('keeps external sources on the stickers tab disabled without the sticker right, and explains why', async () => {
    const { onInsert } = renderPicker({ tab: 'stickers' });
    expect(within(screen.getByRole('navigation', { name: 'Sources' })).queryByRole('button', { name: 'Default Emojis' })).toBeNull();
    const other = source('Other Realm');
    expect(other).toHaveAttribute('aria-disabled', 'true');
    fireEvent.focus(other);
    expect(screen.getByRole('tooltip')).toHaveTextContent('External expressions are not allowed for this tab');
    fireEvent.click(other);
    expect(screen.getByRole('heading', { name: 'Server Stickers' })).toBeInTheDocument();
    fireEvent.click(await screen.findByRole('button', { name: 'party' }));
    expect(onInsert).toHaveBeenCalledWith(':sticker:party:');
    expect(http.count(`GET ${OTHER}/api/expressions/manifest`)).toBe(0);
  });

  it('searches a source and says when nothing matches', async () => {
    renderPicker();
    await screen.findByRole('button', { name: 'wave' });
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search emojis...' }), { target: { value: ' PO ' } });
    expect(screen.queryByRole('button', { name: 'wave' })).toBeNull();
    expect(screen.getByRole('button', { name: 'pog' })).toBeInTheDocument();
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'zzz' } });
    expect(screen.getByText('No matching server emotes.')).toBeInTheDocument();
  });

  it('shows a failed manifest with the service’s text and loads it again on retry', async () => {
    let answers = 0;
    http.stop();
    http = stubHttp({
      [`GET ${REALM}/api/expressions/manifest`]: () => (answers++ === 0 ? status(500, {}) : { emotes: [] }),
      [`GET ${AUTH_BASE}/api/profile/personal-expressions/manifest`]: () => status(503, { error: 'Central is resting' }),
    });
    renderPicker();
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to load expressions');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('No server emotes available.')).toBeInTheDocument();
    fireEvent.click(source('Personal Emojis'));
    expect(await screen.findByRole('alert')).toHaveTextContent('Central is resting');
  });

  it('offers a local account its own realm only, and no personal emoji', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM, serverInfo: { name: 'Local Realm' }, token: 'local-token', user: { id: '7', username: 'loc', accountType: 'local' } });
    renderPicker();
    const names = within(screen.getByRole('navigation', { name: 'Sources' })).getAllByRole('button').map((button) => button.getAttribute('aria-label'));
    expect(names).toEqual(['Default Emojis', 'Local Realm (this server)']);
    await screen.findByRole('button', { name: 'wave' });
    expect(http.calls.find((call) => call.url === `${REALM}/api/expressions/manifest`)?.authorization).toBeNull();
    expect(http.count(`GET ${AUTH_BASE}/api/profile/personal-expressions/manifest`)).toBe(0);
  });

  it('draws standard emoji by category, searches them, and remembers picks in the recent row', async () => {
    const { onInsert, unmount } = renderPicker();
    fireEvent.click(source('Default Emojis'));
    expect(await screen.findByRole('heading', { name: 'People' }, { timeout: 8000 })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Food' }));
    fireEvent.click(screen.getByRole('button', { name: 'hot dog' }));
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'thumbs up' } });
    expect(screen.getByRole('heading', { name: 'Default Emoji Results' })).toBeInTheDocument();
    fireEvent.click(screen.getAllByRole('button', { name: /^thumbs up$/ })[0]);
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: 'no such emoji at all' } });
    expect(screen.getByText('No matching default emojis.')).toBeInTheDocument();
    expect(onInsert.mock.calls.map(([text]) => text)).toEqual(['🌭', expect.stringMatching(/^👍/)]);
    expect(JSON.parse(localStorage.getItem(RECENT_KEY) ?? '[]')).toHaveLength(2);
    unmount();
    renderPicker();
    const recent = await screen.findByRole('group', { name: 'Recent' });
    expect(within(recent).getAllByRole('button').map((button) => button.getAttribute('aria-label'))).toEqual(['thumbs up', 'hot dog']);
  });

  it('works from the keyboard: down into the grid, arrows to move, Enter to insert, Escape to close', async () => {
    const { onInsert, onClose } = renderPicker();
    const search = screen.getByRole('searchbox');
    expect(search).toHaveFocus();
    await screen.findByRole('button', { name: 'pog' });
    fireEvent.keyDown(search, { key: 'ArrowDown' });
    expect(screen.getByRole('button', { name: 'wave' })).toHaveFocus();
    fireEvent.keyDown(document.activeElement!, { key: 'ArrowRight' });
    const pog = screen.getByRole('button', { name: 'pog' });
    expect(pog).toHaveFocus();
    expect(pog).toHaveAttribute('tabindex', '0');
    fireEvent.keyDown(pog, { key: 'ArrowUp' });
    expect(search).toHaveFocus();
    act(() => pog.focus());
    fireEvent.click(pog);
    expect(onInsert).toHaveBeenCalledWith(':pog:');
    fireEvent.keyDown(pog, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
