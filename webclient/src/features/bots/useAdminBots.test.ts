import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../stores/authStore';
import { stubHttp } from '../../test/httpStub';
import { INSTALLING_RELOAD_MS } from './botAdminModel';
import { useAdminBots } from './useAdminBots';

const REALM = 'http://realm.test';
const LIST = `GET ${REALM}/api/bots`;

describe('bot list while a plugin installs', () => {
  afterEach(() => vi.useRealTimers());

  it('is fetched again every 3 seconds until no bot is installing', async () => {
    vi.useFakeTimers();
    useAuthStore.getState().patch({ serverUrl: REALM });
    const statuses = ['installing', 'installing', 'installed'];
    const http = stubHttp({ [LIST]: () => ({ bots: [{ id: 1, username: 'echo', kind: 'plugin', pluginStatus: statuses.shift() ?? 'installed' }] }) });
    const settle = () => act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    const { result, unmount } = renderHook(() => useAdminBots());
    await settle();
    expect(result.current.bots?.[0].pluginStatus).toBe('installing');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(INSTALLING_RELOAD_MS - 1);
    });
    expect(http.count(LIST)).toBe(1);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    expect(http.count(LIST)).toBe(2);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(INSTALLING_RELOAD_MS);
    });
    expect(result.current.bots?.[0].pluginStatus).toBe('installed');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(INSTALLING_RELOAD_MS * 3);
    });
    expect(http.count(LIST)).toBe(3);
    unmount();
    http.stop();
  });
});
