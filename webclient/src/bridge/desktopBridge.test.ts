import { describe, expect, it, vi } from 'vitest';
import {
  callBridge,
  callBridgeQuietly,
  hasBridgeMember,
  installDesktopBridgeForTest,
  isCaptureTestDebugEnabled,
  isDesktopShell,
  removeDesktopBridgeForTest,
  subscribeBridge,
} from './desktopBridge';

describe('desktop bridge wrapper', () => {
  it('reports a plain browser when the bridge is absent', async () => {
    expect(isDesktopShell()).toBe(false);
    expect(await callBridge('getAppVersion')).toEqual({ status: 'unsupported' });
    expect(subscribeBridge('onUpdateStatus', () => {})).toBeTypeOf('function');
    expect(isCaptureTestDebugEnabled()).toBe(false);
  });

  it('stops reporting the shell once the test bridge is removed', () => {
    installDesktopBridgeForTest({});
    expect(isDesktopShell()).toBe(true);
    removeDesktopBridgeForTest();
    expect(isDesktopShell()).toBe(false);
  });

  it('treats a missing member as unsupported even inside the shell', async () => {
    installDesktopBridgeForTest({ getAppVersion: async () => ({ version: '2.0.0' }) });
    expect(isDesktopShell()).toBe(true);
    expect(hasBridgeMember('quitApp')).toBe(false);
    expect(await callBridge('quitApp')).toEqual({ status: 'unsupported' });
    expect(await callBridge('getAppVersion')).toEqual({ status: 'ok', value: { version: '2.0.0' } });
  });

  it('turns a rejected or throwing call into a failure, and quiet calls into undefined', async () => {
    installDesktopBridgeForTest({
      checkForUpdates: () => Promise.reject(new Error('no updater')),
      setMinimizeToTray: () => {
        throw new Error('boom');
      },
    });
    expect(await callBridge('checkForUpdates')).toMatchObject({ status: 'failed' });
    expect(await callBridgeQuietly('setMinimizeToTray', true)).toBeUndefined();
  });

  it('passes arguments through and keeps `this` bound to the bridge', async () => {
    const bridge = {
      calls: [] as unknown[],
      setUpdateChannel(this: { calls: unknown[] }, channel: string) {
        this.calls.push(channel);
        return Promise.resolve({ ok: true, channel });
      },
    };
    installDesktopBridgeForTest(bridge as never);
    await callBridge('setUpdateChannel', 'dev');
    expect(bridge.calls).toEqual(['dev']);
  });

  it('wraps subscriptions so a throwing unsubscribe is harmless', () => {
    const unsubscribe = vi.fn(() => {
      throw new Error('gone');
    });
    installDesktopBridgeForTest({ onUpdateStatus: vi.fn(() => unsubscribe) });
    const stop = subscribeBridge('onUpdateStatus', () => {});
    expect(() => stop()).not.toThrow();
    expect(unsubscribe).toHaveBeenCalledOnce();
  });
});
