import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { fakeJwt, status, stubHttp } from '../../test/httpStub';
import { runLaunchProof, type RegisteredDevice } from './deviceRegistration';

const DEVICE_ID = '8a0c3c6e-0c5e-4d55-9d39-0d0b7a0b1c11';
const FLAG = `wrenhold.launch-proof.${DEVICE_ID}`;
const OPTIONS = `POST ${AUTH_BASE}/api/devices/12/proof/options`;
const VERIFY = `POST ${AUTH_BASE}/api/devices/12/proof/verify`;

let stop: () => void = () => {};
beforeEach(() => {
  useAuthStore.setState({ token: fakeJwt({ sub: '1', type: 'central' }), syncKey: 's', isAuthenticated: true, user: { id: '1', username: 'wren', accountType: 'central' } });
});
afterEach(() => stop());

describe('launch proof', () => {
  it.each([
    ['a device that needs no proof', { id: 12, proofRequiredOnLaunch: false }, null],
    ['a device protected by software alone', { id: 12, proofRequiredOnLaunch: true, deviceSecurity: 'software_protected' }, null],
    ['a device that proved itself in this browser session', { id: 12, proofRequiredOnLaunch: true }, '1'],
  ])('is skipped for %s', async (_name, device, flag) => {
    if (flag) sessionStorage.setItem(FLAG, flag);
    const http = stubHttp({});
    stop = http.stop;
    const assert = vi.fn();
    expect(await runLaunchProof(device as RegisteredDevice, DEVICE_ID, assert)).toBe(false);
    expect(assert).not.toHaveBeenCalled();
    expect(http.calls).toEqual([]);
  });

  it('proves a device once per browser session with a passkey assertion', async () => {
    const http = stubHttp({ [OPTIONS]: () => ({ challenge: 'c1' }), [VERIFY]: () => ({ ok: true }) });
    stop = http.stop;
    const assert = vi.fn(async (options: Record<string, unknown>) => ({ id: 'cred', answered: options.challenge }));
    expect(await runLaunchProof({ id: 12, proofRequiredOnLaunch: true, deviceSecurity: 'passkey_bound' }, DEVICE_ID, assert)).toBe(true);
    expect(http.calls.find((call) => `${call.method} ${call.url}` === VERIFY)!.body).toEqual({ credential: { id: 'cred', answered: 'c1' } });
    expect(sessionStorage.getItem(FLAG)).toBe('1');
  });

  it('fails silently and tries again next launch when the proof is refused', async () => {
    const http = stubHttp({ [OPTIONS]: () => ({ challenge: 'c1' }), [VERIFY]: () => status(403, { error: 'Proof failed' }) });
    stop = http.stop;
    expect(await runLaunchProof({ id: 12, proofRequiredOnLaunch: true }, DEVICE_ID, async () => ({ id: 'cred' }))).toBe(false);
    expect(sessionStorage.getItem(FLAG)).toBeNull();
  });
});
