import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { configureRealtime, saveReconnectRecord } from '../../realtime';
import { createFakeHost } from '../../realtime/testing/fakeSocket';
import { i18n, initTranslations } from '../../i18n/setup';
import { LOCAL_KEYS } from '../../storage/keys';
import { useAuthStore } from '../../stores/authStore';
import { useUIStore } from '../../stores/uiStore';
import { ConnectionBars } from './ConnectionBars';

const REALM = 'http://realm.test';

function signedInLocally() {
  useAuthStore.setState({ isAuthenticated: true, token: 't', serverUrl: REALM, user: { id: '4', username: 'wren', accountType: 'local' } });
}

const barText = () => screen.queryByRole('status', { name: 'Connection' })?.textContent ?? null;

beforeAll(async () => {
  await initTranslations('en');
});

// The language goes back before the next test mounts anything: a change under a mounted bar re-renders it.
beforeEach(async () => {
  await i18n.changeLanguage('en');
});

afterEach(() => {
  vi.useRealTimers();
  configureRealtime(null);
});

describe('connection bar', () => {
  it('counts a realm restart down once a second, then waits, and goes once connected', () => {
    vi.useFakeTimers();
    signedInLocally();
    useUIStore.setState({ connectionStatus: 'connected' });
    render(<ConnectionBars />);
    expect(barText()).toBeNull();

    act(() => useUIStore.setState({ connectionStatus: 'disconnected', serverRestartPending: true }));
    expect(barText()).toBe('Realm is restarting... Reconnecting in 10s');
    act(() => void vi.advanceTimersByTime(1_000));
    expect(barText()).toBe('Realm is restarting... Reconnecting in 9s');
    act(() => void vi.advanceTimersByTime(8_000));
    expect(barText()).toBe('Realm is restarting... Reconnecting in 1s');
    act(() => void vi.advanceTimersByTime(1_000));
    expect(barText()).toBe('Realm is restarting... Waiting for Realm to start...');
    act(() => useUIStore.setState({ connectionStatus: 'reconnecting' }));
    expect(barText()).toBe('Realm is restarting... Waiting for Realm to start...');

    act(() => useUIStore.setState({ connectionStatus: 'connected', serverRestartPending: false }));
    expect(barText()).toBeNull();
    // A second restart counts from ten again.
    act(() => useUIStore.setState({ connectionStatus: 'disconnected', serverRestartPending: true }));
    expect(barText()).toBe('Realm is restarting... Reconnecting in 10s');
  });

  it.each([
    ['en', 'reconnecting', 'Reconnecting...'],
    ['en', 'disconnected', 'Disconnected'],
    ['es', 'reconnecting', 'Reconectando...'],
    ['es', 'disconnected', 'Desconectado'],
  ] as const)('in %s while %s reads "%s"', async (language, connectionStatus, text) => {
    await i18n.changeLanguage(language);
    signedInLocally();
    useUIStore.setState({ connectionStatus });
    render(<ConnectionBars />);
    expect(screen.getByRole('status').textContent).toBe(text);
  });

  it('shows nothing for a central account at home', () => {
    useAuthStore.setState({ isAuthenticated: true, token: 't', user: { id: 'c1', username: 'wren', accountType: 'central' } });
    useUIStore.setState({ connectionStatus: 'disconnected' });
    render(<ConnectionBars />);
    expect(screen.queryByRole('status')).toBeNull();
  });
});

describe('reconnect prompt', () => {
  const prompt = { kind: 'voice' as const, serverUrl: REALM, channelId: '9', channelName: 'Lounge' };

  it('"Reconnect" joins the channel again and closes the prompt', async () => {
    const host = createFakeHost();
    configureRealtime(host);
    signedInLocally();
    useUIStore.setState({ connectionStatus: 'connected', realtimeReconnectPrompt: prompt });
    render(<ConnectionBars />);
    expect(screen.getByRole('region', { name: 'Reconnect prompt' }).textContent).toContain('Lounge');
    await userEvent.click(screen.getByRole('button', { name: 'Reconnect' }));
    expect(host.rejoin).toHaveBeenCalledWith('voice', REALM, '9');
    expect(useUIStore.getState().realtimeReconnectPrompt).toBeNull();
    expect(screen.queryByRole('region', { name: 'Reconnect prompt' })).toBeNull();
  });

  it('dismissing it forgets the channel for good', async () => {
    const host = createFakeHost();
    configureRealtime(host);
    saveReconnectRecord({ ...prompt, userId: '4' });
    signedInLocally();
    useUIStore.setState({ connectionStatus: 'connected', realtimeReconnectPrompt: prompt });
    render(<ConnectionBars />);
    await userEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(host.rejoin).not.toHaveBeenCalled();
    expect(useUIStore.getState().realtimeReconnectPrompt).toBeNull();
    expect(localStorage.getItem(LOCAL_KEYS.realtimeReconnect)).toBeNull();
  });

  it('reads in Spanish', async () => {
    await i18n.changeLanguage('es');
    signedInLocally();
    useUIStore.setState({ connectionStatus: 'connected', realtimeReconnectPrompt: { ...prompt, kind: 'theater', channelName: 'Cine' } });
    render(<ConnectionBars />);
    expect(screen.getByRole('region', { name: 'Aviso de reconexión' }).textContent).toContain('Te desconectaste del teatro Cine.');
    expect(screen.getByRole('button', { name: 'Reconectar' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Descartar' })).toBeInTheDocument();
  });
});
