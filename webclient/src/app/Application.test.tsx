import { act, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { initTranslations, i18n } from '../i18n/setup';
import { useSettingsStore } from '../stores/settingsStore';
import { useVersionStore } from '../stores/versionStore';
import { Application } from './Application';
import { installDesktopBridgeForTest } from '../bridge/desktopBridge';

function fakeBridge() {
  return {
    setUpdateChannel: vi.fn(async (channel: string) => ({ ok: true, channel })),
    setVoiceDebugConsoleEnabled: vi.fn(async (enabled: boolean) => ({ ok: true, enabled })),
    setOpenOnStartup: vi.fn(async () => ({ ok: true })),
    setMinimizeToTray: vi.fn(async () => ({ ok: true })),
    setOpenLinksInApp: vi.fn(async () => Promise.reject(new Error('shell says no'))),
    getAppVersion: vi.fn(async () => ({ version: '2.4.0' })),
    getScreenShareVideoEncoding: vi.fn(async () => ({ diagnostics: { chromiumGpuCompositing: 'enabled' }, encoderBackend: 'vulkan' })),
  };
}

const renderApp = () => render(<MemoryRouter><Application /></MemoryRouter>);

describe('Application boot in the desktop shell', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it('pushes the five desktop settings once, then only the one that changed', async () => {
    const bridge = fakeBridge();
    installDesktopBridgeForTest(bridge);
    renderApp();
    await waitFor(() => expect(useVersionStore.getState().clientVersion).toBe('2.4.0'));
    expect(bridge.setUpdateChannel).toHaveBeenCalledExactlyOnceWith('latest');
    expect(bridge.setVoiceDebugConsoleEnabled).toHaveBeenCalledExactlyOnceWith(false);
    expect(bridge.setOpenOnStartup).toHaveBeenCalledExactlyOnceWith(false);
    expect(bridge.setMinimizeToTray).toHaveBeenCalledExactlyOnceWith(false);
    expect(bridge.setOpenLinksInApp).toHaveBeenCalledExactlyOnceWith(false);
    expect(document.body.classList.contains('compositor-vulkan')).toBe(true);

    act(() => useSettingsStore.getState().setSetting('minimizeToTray', true));
    await waitFor(() => expect(bridge.setMinimizeToTray).toHaveBeenLastCalledWith(true));
    expect(bridge.setMinimizeToTray).toHaveBeenCalledTimes(2);
    expect(bridge.setUpdateChannel).toHaveBeenCalledTimes(1);
  });

  it('runs in a plain browser without touching a bridge', async () => {
    renderApp();
    expect(await screen.findByRole('heading', { level: 1 })).toBeInTheDocument();
    expect(document.body.classList.contains('compositor-browser')).toBe(true);
  });

  it('shows the home screen in Spanish when the language setting is "es"', async () => {
    await i18n.changeLanguage('es');
    renderApp();
    expect(await screen.findByRole('button', { name: 'Conectar' })).toBeInTheDocument();
    expect(screen.getByPlaceholderText('http://localhost:3000')).toBeInTheDocument();
    await i18n.changeLanguage('en');
  });
});
