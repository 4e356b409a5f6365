import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { fakeJwt, NETWORK_DOWN, stubHttp, type StubHandler } from '../../test/httpStub';
import { HOSTED_POLL_MS, HOSTED_TIMEOUT_MS, registerPasskey, registrationRoute } from './passkeyRegistration';

const desktopPage = { protocol: 'wrenhold:', hostname: 'app' };

describe('where a passkey can be registered', () => {
  it.each([
    ['an https page', { protocol: 'https:', hostname: 'chat.example' }, false, 'direct'],
    ['localhost over http', { protocol: 'http:', hostname: 'localhost' }, false, 'direct'],
    ['the desktop shell', desktopPage, true, 'hosted'],
    ['a local file without the shell', { protocol: 'file:', hostname: '' }, false, 'local-file'],
    ['another http host', { protocol: 'http:', hostname: '127.0.0.1' }, false, 'needs-https'],
  ])('%s', (_name, location, shell, route) => {
    if (shell) installDesktopBridgeForTest({});
    expect(registrationRoute(location)).toBe(route);
  });
});

describe('registering through the passkey window', () => {
  let opened: string[];
  let stop: () => void = () => {};
  let clock: number;
  const sleep = async (ms: number) => {
    clock += ms;
  };

  beforeEach(() => {
    opened = [];
    clock = 0;
    useAuthStore.setState({ token: fakeJwt({ sub: '1', type: 'central' }), syncKey: 's', isAuthenticated: true, user: { id: '1', username: 'wren', accountType: 'central' } });
    Object.defineProperty(window, 'location', { value: { ...window.location, protocol: 'wrenhold:', hostname: 'app' }, configurable: true });
    installDesktopBridgeForTest({ openPasskeyWindow: async (url: string) => (opened.push(url), { ok: true }) });
  });
  afterEach(() => stop());

  function central(statuses: Array<StubHandler>) {
    let poll = 0;
    const http = stubHttp({
      [`POST ${AUTH_BASE}/api/security/webauthn/desktop/register/start`]: () => ({ flowId: 'f1', url: '/webauthn/register/f1?secret=s3' }),
      [`GET ${AUTH_BASE}/api/security/webauthn/desktop/register/f1/status`]: (call) => statuses[Math.min(poll++, statuses.length - 1)](call),
    });
    stop = http.stop;
    return http;
  }

  it('opens the hosted page on the central origin and waits until it completes', async () => {
    const http = central([() => ({ status: 'pending' }), () => NETWORK_DOWN, () => ({ status: 'complete' })]);
    expect(await registerPasskey('Laptop key', { sleep, now: () => clock })).toEqual({ ok: true });
    expect(opened).toEqual([`${AUTH_BASE}/webauthn/register/f1?secret=s3`]);
    expect(http.calls[0].body).toMatchObject({ name: 'Laptop key' });
    expect(clock).toBe(3 * HOSTED_POLL_MS);
  });

  it('reports the failure the hosted page sent back', async () => {
    central([() => ({ status: 'failed', error: 'Passkey registration was cancelled, timed out, or was not allowed by the authenticator.' })]);
    expect(await registerPasskey('Key', { sleep, now: () => clock })).toEqual({
      ok: false,
      key: 'failed',
      message: 'Passkey registration was cancelled, timed out, or was not allowed by the authenticator.',
    });
  });

  it('gives up after ten minutes', async () => {
    central([() => ({ status: 'pending' })]);
    expect(await registerPasskey('Key', { sleep, now: () => clock })).toEqual({ ok: false, key: 'timedOut', message: null });
    expect(clock).toBeGreaterThanOrEqual(HOSTED_TIMEOUT_MS);
  });

  it('stops when the shell cannot open the window, with the shell\'s message when it gives one', async () => {
    const http = central([() => ({ status: 'complete' })]);
    installDesktopBridgeForTest({ openPasskeyWindow: async () => ({ ok: false, message: 'Only https pages open in the passkey window' }) });
    expect(await registerPasskey('Key', { sleep, now: () => clock })).toEqual({ ok: false, key: 'openWindow', message: 'Only https pages open in the passkey window' });
    expect(http.count(`GET ${AUTH_BASE}/api/security/webauthn/desktop/register/f1/status`)).toBe(0);
  });
});
