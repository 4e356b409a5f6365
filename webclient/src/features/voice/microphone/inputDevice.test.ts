import { describe, expect, it, vi } from 'vitest';
import { openInputDevice } from './processedMicrophone';

const failure = (name: string) => Object.assign(new Error(name), { name });

describe('opening the input device', () => {
  it.each([
    { name: 'the chosen device works', deviceId: 'mic-1', first: null, calls: 1, falls: false },
    { name: 'the chosen device is gone', deviceId: 'mic-1', first: 'NotFoundError', calls: 2, falls: true },
    { name: 'the chosen device is over-constrained', deviceId: 'mic-1', first: 'OverconstrainedError', calls: 2, falls: true },
    { name: 'no device chosen', deviceId: null, first: null, calls: 1, falls: false },
  ])('$name', async ({ deviceId, first, calls, falls }) => {
    const stream = {} as MediaStream;
    const getUserMedia = vi.fn(async (constraints: MediaStreamConstraints) => {
      const audio = constraints.audio as MediaTrackConstraints;
      if (first && audio.deviceId) throw failure(first);
      return stream;
    });
    await expect(openInputDevice(deviceId, { getUserMedia })).resolves.toBe(stream);
    expect(getUserMedia).toHaveBeenCalledTimes(calls);
    const last = getUserMedia.mock.calls.at(-1)![0].audio as MediaTrackConstraints;
    expect(last.deviceId === undefined).toBe(falls || deviceId === null);
  });

  it('a refused permission is not retried on another device', async () => {
    const getUserMedia = vi.fn(async () => {
      throw failure('NotAllowedError');
    });
    await expect(openInputDevice('mic-1', { getUserMedia })).rejects.toMatchObject({ name: 'NotAllowedError' });
    expect(getUserMedia).toHaveBeenCalledTimes(1);
  });
});
