import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { isQuitting, resetQuittingForTests } from '../../lifecycle/quitting';
import { SESSION_KEYS } from '../../storage/keys';
import { SOFT_RELOAD_EVENT, installSoftReload, isSoftReloadKey } from './softReload';
import { registerBeforeSoftReload } from './softReloadHooks';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';

const key = (init: KeyboardEventInit) => new KeyboardEvent('keydown', { cancelable: true, ...init });

describe('isSoftReloadKey', () => {
  it.each([
    [{ key: 'F5' }, true],
    [{ key: 'r', ctrlKey: true }, true],
    [{ key: 'R', metaKey: true }, true],
    [{ key: 'r' }, false],
    [{ key: 'F5', repeat: true }, false],
  ])('%j -> %s', (init, expected) => {
    expect(isSoftReloadKey(key(init))).toBe(expected);
  });

  it('ignores a key event that something else already handled', () => {
    const event = key({ key: 'F5' });
    event.preventDefault();
    expect(isSoftReloadKey(event)).toBe(false);
  });
});

describe('soft reload', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    resetQuittingForTests();
  });
  afterEach(() => vi.useRealTimers());

  it('stops shares, marks the next load and reloads, once per page', async () => {
    const reload = vi.fn();
    const stopNativeWhipPublisher = vi.fn(() => Promise.resolve({ ok: true }));
    installDesktopBridgeForTest({ stopNativeWhipPublisher });
    const stopBrowserShare = vi.fn();
    const unregister = registerBeforeSoftReload(stopBrowserShare);
    const uninstall = installSoftReload(window, { reload });

    const event = key({ key: 'F5' });
    window.dispatchEvent(event);
    window.dispatchEvent(new CustomEvent(SOFT_RELOAD_EVENT));
    expect(event.defaultPrevented).toBe(true);

    await vi.advanceTimersByTimeAsync(149);
    expect(stopNativeWhipPublisher).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await vi.runAllTimersAsync();

    expect(stopBrowserShare).toHaveBeenCalledOnce();
    expect(stopNativeWhipPublisher).toHaveBeenCalledOnce();
    expect(reload).toHaveBeenCalledOnce();
    expect(sessionStorage.getItem(SESSION_KEYS.softReloadBypassSplash)).toBe('1');
    expect(sessionStorage.getItem(SESSION_KEYS.softReloadOverlay)).toBe('1');
    expect(isQuitting()).toBe(true);
    uninstall();
    unregister();
  });

  it('reloads after 2.5 s even when a share never finishes stopping', async () => {
    const reload = vi.fn();
    installDesktopBridgeForTest({ stopNativeWhipPublisher: () => new Promise(() => {}) });
    const uninstall = installSoftReload(window, { reload });
    window.dispatchEvent(new CustomEvent(SOFT_RELOAD_EVENT));
    await vi.advanceTimersByTimeAsync(150 + 2499);
    expect(reload).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(reload).toHaveBeenCalledOnce();
    uninstall();
  });
});
