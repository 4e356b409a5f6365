import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getVoiceUserVolumes, setVoiceUserVolumes } from '../../../api/endpoints/profile';
import { useAuthStore, type AccountType } from '../../../stores/authStore';
import { getSettings } from '../../../stores/settingsStore';
import { useVoiceStore } from '../../../stores/voiceStore';
import { normalizeVolumes } from './normalizeVolumes';
import { clearPeerVolumes, loadCentralPeerVolumes, setPeerVolume, VOLUME_UPLOAD_DELAY_MS } from './peerVolumes';

vi.mock('../../../api/endpoints/profile', () => ({
  getVoiceUserVolumes: vi.fn(),
  setVoiceUserVolumes: vi.fn(),
}));

const getMock = vi.mocked(getVoiceUserVolumes);
const putMock = vi.mocked(setVoiceUserVolumes);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

function signIn(accountType: AccountType, id = 'u1') {
  useAuthStore.getState().patch({ isAuthenticated: true, token: 't', user: { id, username: id, accountType } });
}

const bothMaps = () => ({ settings: getSettings().voiceUserVolumes, store: useVoiceStore.getState().peerVolumeByUser });
const uploaded = () => putMock.mock.calls.map(([, body]) => (body as { volumes: unknown }).volumes);

beforeEach(() => {
  vi.useFakeTimers();
  getMock.mockReset();
  putMock.mockReset();
  putMock.mockResolvedValue({ ok: true });
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.useRealTimers();
});

describe('normalising a volume map', () => {
  it.each([
    { name: 'not an object', input: null, expected: {} },
    { name: 'a list', input: [120], expected: {} },
    { name: 'empty keys', input: { '': 120, ' ': 80, '7': 80 }, expected: { '7': 80 } },
    { name: 'non-numbers', input: { '7': '120', '8': null, '9': Number.NaN, '10': 120 }, expected: { '10': 120 } },
    { name: 'rounded', input: { '7': 120.4, '8': 120.6 }, expected: { '7': 120, '8': 121 } },
    { name: 'clamped', input: { '7': -5, '8': 1000 }, expected: { '7': 0, '8': 300 } },
    { name: 'defaults dropped', input: { '7': 50, '8': 49.6 }, expected: {} },
  ])('$name', ({ input, expected }) => {
    expect(normalizeVolumes(input)).toEqual(expected);
  });
});

describe('changing a volume', () => {
  it.each([
    { percent: 150, stored: { '7': 150 } },
    { percent: 250.4, stored: { '7': 250 } },
    { percent: 400, stored: { '7': 300 } },
    { percent: -10, stored: { '7': 0 } },
    { percent: 50, stored: {} },
  ])('stores $percent % as $stored in the settings and the voice store', ({ percent, stored }) => {
    signIn('local');
    setPeerVolume(7, percent);
    expect(bothMaps()).toEqual({ settings: stored, store: stored });
  });

  it('removes an entry set back to 50 from both maps and from the upload', async () => {
    signIn('central');
    setPeerVolume('7', 120);
    setPeerVolume('8', 200);
    setPeerVolume('7', 50);
    expect(bothMaps()).toEqual({ settings: { '8': 200 }, store: { '8': 200 } });
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    expect(uploaded()).toEqual([{ '8': 200 }]);
  });

  it('uploads a central account\'s map once, 400 ms after the last change', async () => {
    signIn('central');
    setPeerVolume('7', 100);
    await vi.advanceTimersByTimeAsync(300);
    setPeerVolume('7', 150);
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS - 1);
    expect(putMock).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(putMock).toHaveBeenCalledWith('central', { volumes: { '7': 150 } });
    expect(putMock).toHaveBeenCalledTimes(1);
  });

  it('keeps a local account\'s volumes on the device only', async () => {
    signIn('local');
    setPeerVolume('7', 100);
    clearPeerVolumes();
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS * 2);
    expect(putMock).not.toHaveBeenCalled();
    expect(getMock).not.toHaveBeenCalled();
    await loadCentralPeerVolumes();
    expect(getMock).not.toHaveBeenCalled();
  });

  it('clears both maps and uploads the empty map', async () => {
    signIn('central');
    setPeerVolume('7', 100);
    clearPeerVolumes();
    expect(bothMaps()).toEqual({ settings: {}, store: {} });
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    expect(uploaded()).toEqual([{}]);
  });

  it('logs a failed upload and keeps the local values', async () => {
    signIn('central');
    putMock.mockRejectedValue(new Error('offline'));
    setPeerVolume('7', 100);
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    expect(console.warn).toHaveBeenCalled();
    expect(bothMaps()).toEqual({ settings: { '7': 100 }, store: { '7': 100 } });
  });
});

describe('loading central volumes', () => {
  it('replaces both maps with the normalised answer, once per signed-in user, sharing a running request', async () => {
    signIn('central', 'u1');
    const answer = deferred<Record<string, unknown>>();
    getMock.mockReturnValue(answer.promise);
    const first = loadCentralPeerVolumes();
    const second = loadCentralPeerVolumes();
    answer.resolve({ volumes: { '7': 80, '8': 50, '': 90, '9': 'x' } });
    await Promise.all([first, second]);
    expect(bothMaps()).toEqual({ settings: { '7': 80 }, store: { '7': 80 } });
    await loadCentralPeerVolumes();
    expect(getMock).toHaveBeenCalledTimes(1);

    signIn('central', 'u2');
    getMock.mockResolvedValue({ volumes: { '3': 10 } });
    await loadCentralPeerVolumes();
    expect(getMock).toHaveBeenCalledTimes(2);
    expect(bothMaps().store).toEqual({ '3': 10 });
  });

  it.each([
    {
      name: 'a volume set during the load wins over the stored one, the rest comes from the service',
      during: () => setPeerVolume('7', 200),
      expected: { '7': 200, '8': 120 },
    },
    {
      name: 'a volume set back to 50 during the load stays at 50',
      during: () => setPeerVolume('8', 50),
      expected: { '7': 80 },
    },
    {
      name: 'a clear during the load empties the map, later changes stay',
      during: () => {
        clearPeerVolumes();
        setPeerVolume('9', 30);
      },
      expected: { '9': 30 },
    },
  ])('merges: $name', async ({ during, expected }) => {
    signIn('central');
    const answer = deferred<Record<string, unknown>>();
    getMock.mockReturnValue(answer.promise);
    const loading = loadCentralPeerVolumes();
    during();
    // The upload's pause passes while the load is still out: the partial map is held back.
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS * 2);
    expect(putMock).not.toHaveBeenCalled();
    answer.resolve({ volumes: { '7': 80, '8': 120 } });
    await loading;
    expect(bothMaps()).toEqual({ settings: expected, store: expected });
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    expect(uploaded()).toEqual([expected]);
  });

  it('keeps local values when the load fails, and tries again on the next call', async () => {
    signIn('central');
    setPeerVolume('7', 150);
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    getMock.mockRejectedValueOnce(new Error('offline'));
    await loadCentralPeerVolumes();
    expect(bothMaps().store).toEqual({ '7': 150 });
    getMock.mockResolvedValueOnce({ volumes: { '7': 20 } });
    await loadCentralPeerVolumes();
    expect(bothMaps().store).toEqual({ '7': 20 });
  });

  it('drops an answer that arrives after the account signed out, and its held-back upload', async () => {
    signIn('central', 'u1');
    const answer = deferred<Record<string, unknown>>();
    getMock.mockReturnValue(answer.promise);
    const loading = loadCentralPeerVolumes();
    setPeerVolume('7', 150);
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS);
    useAuthStore.getState().patch({ isAuthenticated: false, user: null, token: null });
    answer.resolve({ volumes: { '7': 20 } });
    await loading;
    expect(bothMaps().store).toEqual({ '7': 150 });

    signIn('central', 'u2');
    getMock.mockResolvedValue({ volumes: {} });
    await loadCentralPeerVolumes();
    await vi.advanceTimersByTimeAsync(VOLUME_UPLOAD_DELAY_MS * 2);
    expect(putMock).not.toHaveBeenCalled();
  });
});
