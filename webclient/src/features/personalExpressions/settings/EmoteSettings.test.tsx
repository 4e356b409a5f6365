import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../../config/authBase';
import { initTranslations } from '../../../i18n/setup';
import { useAuthStore } from '../../../stores/authStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { fakeJwt, status, stubHttp, type StubHandler } from '../../../test/httpStub';
import { EmoteSettings } from './EmoteSettings';

const LIST = `GET ${AUTH_BASE}/api/profile/personal-expressions`;
const NOW = 1_765_800_000_000;
const listing = (emotes: { id: number; name: string }[] = [{ id: 4, name: 'angel' }]) => ({
  emotes: emotes.map((entry) => ({ ...entry, file_url: `/p/${entry.name}.png` })),
  'anim-emotes': [],
  stickers: [],
  'anim-stickers': [],
  counts: { emotes: emotes.length, stickers: 0 },
  limits: { emotes: 10, stickers: 10 },
});

function central(handlers: Record<string, StubHandler>) {
  useAuthStore.getState().patch({ isAuthenticated: true, token: fakeJwt({ sub: '1001', type: 'central' }), user: { id: '1001', username: 'wren', accountType: 'central' } });
  return stubHttp({ [LIST]: () => listing(), ...handlers });
}

const pickFile = (type: 'emotes' | 'stickers', name: string) =>
  fireEvent.change(screen.getByTestId(`upload-${type}`), { target: { files: [new File([new Uint8Array([137, 80, 78, 71])], name, { type: 'image/png' })] } });

describe('Emotes settings', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    vi.spyOn(Date, 'now').mockReturnValue(NOW);
    return () => vi.restoreAllMocks();
  });

  it('sets the emote size on the eight steps and draws the preview at it', async () => {
    const http = central({});
    render(<EmoteSettings />);
    const slider = screen.getByRole('slider', { name: 'Emote size' });
    expect(slider).toHaveAttribute('aria-valuetext', '128px');
    fireEvent.change(slider, { target: { value: '2' } });
    expect(useSettingsStore.getState().settings.emoteSizePx).toBe(48);
    expect(screen.getByText('Emote Preview Size: 48px')).toBeInTheDocument();
    expect(screen.getByText('48x')).toHaveClass(/tickChosen/);
    expect(await screen.findByRole('img', { name: 'angel' })).toHaveAttribute('src', `${AUTH_BASE}/p/angel.png`);
    expect(screen.getByText(':angel:1001:')).toBeInTheDocument();
    http.stop();
  });

  it('uploads with the file’s normalised name, or the type and time when none is left, and reloads the list', async () => {
    const names: unknown[] = [];
    let reloads = 0;
    const http = central({
      [LIST]: () => (reloads++ === 0 ? listing() : listing([{ id: 4, name: 'angel' }, { id: 5, name: 'partytime' }])),
      [`POST ${AUTH_BASE}/api/profile/personal-expressions/emotes`]: (call) => (names.push((call.body as FormData).get('name')), { id: 5 }),
      [`POST ${AUTH_BASE}/api/profile/personal-expressions/stickers`]: (call) => (names.push((call.body as FormData).get('name')), { id: 6 }),
    });
    render(<EmoteSettings />);
    expect(await screen.findByText('Animated / Emotes 1/10')).toBeInTheDocument();
    pickFile('emotes', 'Party Time!.png');
    expect(await screen.findByRole('textbox', { name: 'Name of partytime' })).toBeInTheDocument();
    pickFile('stickers', '.png');
    await waitFor(() => expect(names).toEqual(['partytime', `stickers-${NOW}`]));
    http.stop();
  });

  it.each([
    ['the service’s error', status(409, { error: 'You can upload up to 10 emotes' }), 'You can upload up to 10 emotes'],
    ['the fallback', status(404, {}), 'Upload failed. Personal emote API may not be enabled yet.'],
  ])('shows %s when an upload fails', async (_case, answer, text) => {
    const http = central({ [`POST ${AUTH_BASE}/api/profile/personal-expressions/emotes`]: () => answer });
    render(<EmoteSettings />);
    await screen.findByText('Animated / Emotes 1/10');
    pickFile('emotes', 'wave.png');
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(screen.getByRole('button', { name: 'Upload a personal emote' })).toBeEnabled();
    http.stop();
  });

  it('renames with the normalised name, refuses an empty one, and reports failures', async () => {
    const sent: unknown[] = [];
    let fail = false;
    const http = central({
      [`PATCH ${AUTH_BASE}/api/profile/personal-expressions/4`]: (call) => (sent.push(call.body), fail ? status(500) : { id: 4 }),
      [`DELETE ${AUTH_BASE}/api/profile/personal-expressions/4`]: () => status(500),
    });
    render(<EmoteSettings />);
    const name = await screen.findByRole('textbox', { name: 'Name of angel' });
    fireEvent.change(name, { target: { value: '!!!' } });
    fireEvent.blur(name);
    expect(await screen.findByRole('alert')).toHaveTextContent('Expression name is required.');
    fireEvent.change(name, { target: { value: 'Party Time!' } });
    fireEvent.keyDown(name, { key: 'Enter' });
    await waitFor(() => expect(sent).toEqual([{ name: 'partytime' }]));
    fail = true;
    fireEvent.change(screen.getByRole('textbox', { name: 'Name of angel' }), { target: { value: 'halo' } });
    fireEvent.blur(screen.getByRole('textbox', { name: 'Name of angel' }));
    expect(await screen.findByText('Failed to rename personal expression.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Delete angel' }));
    expect(await screen.findByText('Failed to delete personal expression.')).toBeInTheDocument();
    http.stop();
  });

  it.each([
    ['the service’s error', status(503, { error: 'Personal expressions are switched off' }), 'Personal expressions are switched off'],
    ['the fallback', status(404, {}), 'Personal emote API is unavailable on this server build.'],
  ])('shows %s when the listing fails', async (_case, answer, text) => {
    const http = central({ [LIST]: () => answer });
    render(<EmoteSettings />);
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    http.stop();
  });

  it('tells a local account that personal emotes need a central one, with the default limits and no uploads', () => {
    useAuthStore.getState().patch({ isAuthenticated: true, serverUrl: 'http://realm.test', token: 't', user: { id: '7', username: 'loc', accountType: 'local' } });
    const http = stubHttp({});
    render(<EmoteSettings />);
    expect(screen.getByRole('note')).toHaveTextContent('Personal emotes require a central account.');
    expect(screen.getByText('Animated / Emotes 0/10')).toBeInTheDocument();
    expect(screen.getByText('Animated / Stickers 0/10')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Upload a personal emote' })).toBeDisabled();
    expect(http.calls.filter((call) => call.url.startsWith(AUTH_BASE))).toEqual([]);
    http.stop();
  });
});
