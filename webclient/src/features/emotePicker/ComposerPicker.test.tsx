import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { WINDOW_EVENTS } from '../../lifecycle/windowEvents';
import { installFakeSockets } from '../../realtime/testing/fakeSocket';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { stubHttp } from '../../test/httpStub';
import { Composer } from '../composer';
import { PERMISSIONS as P } from '../permissions';

const REALM = 'http://realm.test';
const RIGHTS = P.VIEW_CHANNELS | P.SEND_MESSAGES | P.SEND_MESSAGES_IN_THREADS;

const field = () => screen.getByRole('textbox', { name: 'Message #general' }) as HTMLTextAreaElement;
const keybind = (tab: string) => act(() => void window.dispatchEvent(new CustomEvent(WINDOW_EVENTS.keybindMessageInput, { detail: { action: 'togglePicker', tab } })));

describe('the picker in the composer', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    const { registry } = installFakeSockets();
    registry.open(REALM, 'token');
    useAuthStore.getState().patch({ serverUrl: REALM, token: 'token', isAuthenticated: true, user: { id: '9', username: 'wren', accountType: 'local', permissions: Number(RIGHTS) } });
    useChannelStore.getState().setChannels([{ id: '1', name: 'general', type: 'text', position: 0, effective_permissions: Number(RIGHTS) }]);
    const http = stubHttp({
      [`GET ${REALM}/api/expressions/manifest`]: () => ({ emotes: [{ name: 'wave', file_url: '/u/wave.png' }], stickers: [{ name: 'party', file_url: '/u/party.png' }] }),
    });
    return () => http.stop();
  });

  it('toggles from its button and puts the chosen code at the caret, with focus back in the field', async () => {
    render(<Composer serverUrl={REALM} channelId="1" label="Message #general" />);
    fireEvent.change(field(), { target: { value: 'hello there', selectionStart: 5 } });
    field().setSelectionRange(5, 5);
    const button = screen.getByRole('button', { name: 'Emoji picker' });
    fireEvent.click(button);
    expect(button).toHaveAttribute('aria-expanded', 'true');
    fireEvent.click(await screen.findByRole('button', { name: 'wave' }));
    expect(field()).toHaveValue('hello:wave: there');
    expect(field()).toHaveFocus();
    await waitFor(() => expect(field().selectionStart).toBe(11));
    expect(screen.queryByRole('dialog', { name: 'Emojis and stickers' })).toBeNull();
    fireEvent.click(button);
    await screen.findByRole('dialog', { name: 'Emojis and stickers' });
    fireEvent.click(button);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('answers the key binding: opens on its tab, switches tab, closes on the open tab', async () => {
    render(<Composer serverUrl={REALM} channelId="1" label="Message #general" />);
    keybind('stickers');
    expect(await screen.findByRole('tab', { name: 'Stickers', selected: true })).toBeInTheDocument();
    expect(await screen.findByRole('button', { name: 'party' })).toBeInTheDocument();
    keybind('emojis');
    expect(screen.getByRole('tab', { name: 'Emojis', selected: true })).toBeInTheDocument();
    keybind('emojis');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(field()).toHaveFocus();
  });

  it('leaves the key binding to the focused composer when a thread composer is open too', async () => {
    render(
      <>
        <Composer serverUrl={REALM} channelId="1" label="Message #general" />
        <Composer serverUrl={REALM} channelId="1" threadId="5" label="Reply in thread" />
      </>,
    );
    keybind('emojis');
    expect(await screen.findAllByRole('dialog')).toHaveLength(1);
    keybind('emojis');
    act(() => screen.getByRole('textbox', { name: 'Reply in thread' }).focus());
    keybind('stickers');
    const dialogs = await screen.findAllByRole('dialog');
    expect(dialogs).toHaveLength(1);
    expect(dialogs[0].closest('[data-composer]')?.querySelector('textarea')).toHaveAccessibleName('Reply in thread');
  });
});
