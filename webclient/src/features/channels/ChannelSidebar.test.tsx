import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { installFakeSockets } from '../../realtime/testing/fakeSocket';
import { loadRealmLists } from '../../session/realmContent';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useUIStore } from '../../stores/uiStore';
import { PERMISSIONS } from '../permissions';
import { ChannelSidebar } from './ChannelSidebar';
import { fakeRealm, REALM } from './testRealm';

const MEMBER = Number(PERMISSIONS.VIEW_CHANNELS | PERMISSIONS.SEND_MESSAGES);
const MANAGER = Number(PERMISSIONS.VIEW_CHANNELS | PERMISSIONS.MANAGE_CHANNELS);

let realm: ReturnType<typeof fakeRealm>;

async function showRealm(permissions: number) {
  useAuthStore.setState({ user: { id: '1', username: 'wren', accountType: 'local', permissions } });
  realm = fakeRealm(
    [
      { id: 1, name: 'general', type: 'basic', position: 0, category_id: 5 },
      { id: 2, name: 'random', type: 'basic', position: 1, category_id: 5 },
      { id: 3, name: 'lounge', type: 'voice', position: 2, category_id: 6 },
    ],
    [
      { id: 5, name: 'Text', position: 0 },
      { id: 6, name: 'Voice', position: 1 },
    ],
  );
  await loadRealmLists(REALM, true);
  useChannelStore.getState().setActiveChannelId('1');
  render(<ChannelSidebar url={REALM} realmName="Demo" />);
  // The list's prefs arrive right after the first paint.
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
  return within(screen.getByRole('navigation', { name: 'Channels' }));
}

beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => {
  installFakeSockets();
});
afterEach(() => realm?.stop());

describe('ChannelSidebar', () => {
  it('names each channel by its name alone and shows unread, mention and muted state beside it', async () => {
    const list = await showRealm(MEMBER);
    act(() => useChannelStore.setState({ unread: { '2': 3, '3': 1 }, mentions: { '2': 2 }, channelPrefs: { '3': { muted: true } } }));

    const random = await list.findByRole('button', { name: 'random' });
    expect(random).toHaveAttribute('data-unread', 'true');
    expect(list.getByLabelText('2 mentions')).toHaveTextContent('2');
    expect(random).not.toContainElement(list.getByLabelText('2 mentions'));

    const lounge = list.getByRole('button', { name: 'lounge' });
    expect(lounge).not.toHaveAttribute('data-unread');
    expect(lounge).toHaveAttribute('data-muted', 'true');
    expect(list.getByRole('button', { name: 'general' })).toHaveAttribute('aria-current', 'page');
  });

  it('opens a channel on click and clears its counts', async () => {
    const list = await showRealm(MEMBER);
    act(() => useChannelStore.setState({ unread: { '2': 3 }, mentions: { '2': 1 } }));
    fireEvent.click(await list.findByRole('button', { name: 'random' }));
    expect(useChannelStore.getState().activeChannelId).toBe('2');
    expect(list.queryByLabelText('1 mentions')).toBeNull();
    expect(list.getByRole('button', { name: 'random' })).not.toHaveAttribute('data-unread');
    await waitFor(() => expect(useChannelStore.getState().channelPrefs['2']?.lastReadAt).toBeGreaterThan(0));
  });

  it('folds a category away but keeps its open channel in view', async () => {
    const list = await showRealm(MEMBER);
    fireEvent.click(list.getByRole('button', { name: 'Text' }));
    expect(list.getByRole('button', { name: 'Text' })).toHaveAttribute('aria-expanded', 'false');
    expect(list.getByRole('button', { name: 'general' })).toBeInTheDocument();
    expect(list.queryByRole('button', { name: 'random' })).toBeNull();
  });

  it('moves between channels with the arrow keys and opens the channel menu from the keyboard', async () => {
    const list = await showRealm(MEMBER);
    const general = list.getByRole('button', { name: 'general' });
    general.focus();
    fireEvent.keyDown(general, { key: 'ArrowDown' });
    expect(document.activeElement).toBe(list.getByRole('button', { name: 'random' }));
    fireEvent.keyDown(document.activeElement!, { key: 'F10', shiftKey: true });
    const menu = await screen.findByRole('menu', { name: 'Channel options' });
    expect(within(menu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Mark as Read', 'Mute Channel']);
  });

  it('gives managers the realm menu and the channel actions; "Move down" reorders the section', async () => {
    const list = await showRealm(MANAGER);
    expect(screen.getByRole('button', { name: 'Server menu' })).toBeInTheDocument();
    fireEvent.contextMenu(list.getByRole('button', { name: 'general' }));
    const menu = await screen.findByRole('menu', { name: 'Channel options' });
    expect(within(menu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Mark as Read',
      'Mute Channel',
      'Edit Channel',
      'Duplicate Channel',
      'Move down',
      'Move to Voice',
      'Move out of category',
      'Delete Channel',
    ]);
    realm.calls.length = 0;
    fireEvent.click(within(menu).getByRole('menuitem', { name: 'Move down' }));
    await waitFor(() => expect(realm.requests().map((r) => r.request)).toContain('GET /api/categories'));
    expect(realm.requests().slice(0, 2)).toEqual([
      { request: 'PATCH /api/channels/2', body: { position: 0 } },
      { request: 'PATCH /api/channels/1', body: { position: 1 } },
    ]);
    await waitFor(() => expect(within(list.getByRole('region', { name: 'Text' })).getAllByRole('button', { name: /^(general|random)$/ }).map((b) => b.textContent)).toEqual(['random', 'general']));
  });

  it('offers a webhook manager its channel\'s webhooks, and nothing else of the managers\' actions', async () => {
    const list = await showRealm(Number(PERMISSIONS.VIEW_CHANNELS | PERMISSIONS.SEND_MESSAGES | PERMISSIONS.MANAGE_WEBHOOKS));
    fireEvent.contextMenu(list.getByRole('button', { name: 'random' }));
    const menu = await screen.findByRole('menu', { name: 'Channel options' });
    expect(within(menu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['Mark as Read', 'Mute Channel', 'Webhooks']);
    fireEvent.click(within(menu).getByRole('menuitem', { name: 'Webhooks' }));
    expect(useUIStore.getState().activeModal).toMatchObject({ id: 'WebhookManager', props: { kind: 'channel', id: '2', name: 'random' } });
  });

  it('shows members no realm menu', async () => {
    await showRealm(MEMBER);
    expect(screen.queryByRole('button', { name: 'Server menu' })).toBeNull();
  });
});
