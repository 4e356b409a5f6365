import { render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { initTranslations } from '../../i18n/setup';
import { loadPersistedServers } from '../../session/servers/serverListSync';
import { useAuthStore } from '../../stores/authStore';
import { fakeJwt, NETWORK_DOWN, status, stubHttp, type StubHandler } from '../../test/httpStub';
import { WorkspaceBanners } from './Banners';

const UNDECRYPTABLE = /could not be decrypted/;
const UNREACHABLE = /could not be loaded from your account/;

let stop: (() => void) | null = null;
afterEach(() => stop?.());
beforeAll(async () => {
  await initTranslations('en');
});

describe('server list banner after the central copy was read', () => {
  // A list that never arrived is not one that failed to decrypt: the user is told which.
  it.each<[string, StubHandler, RegExp, RegExp]>([
    ['no answer', () => NETWORK_DOWN, UNREACHABLE, UNDECRYPTABLE],
    ['an error answer', () => status(500, { error: 'Internal Server Error' }), UNREACHABLE, UNDECRYPTABLE],
    ['a copy made with another key', () => ({ payload: 'AAAA', iv: 'AAAAAAAAAAAAAAAA' }), UNDECRYPTABLE, UNREACHABLE],
  ])('with %s', async (_case, answer, shown, notShown) => {
    useAuthStore.setState({ token: fakeJwt({ sub: '7', type: 'central' }), syncKey: 'sync-key', isAuthenticated: true, user: { id: '7', username: 'wren', accountType: 'central' } });
    stop = stubHttp({ [`GET ${AUTH_BASE}/api/servers`]: answer }).stop;
    await loadPersistedServers();
    render(<WorkspaceBanners />);
    expect(screen.getByRole('status')).toHaveTextContent(shown);
    expect(screen.getByRole('status')).not.toHaveTextContent(notShown);
  });
});
