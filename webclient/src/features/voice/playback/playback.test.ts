import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { effectiveAudio, type PlaybackInputs } from './effectiveAudio';
import { createPlaybackRegistry } from './playbackRegistry';
import { createPlaybackUnit } from './playbackUnit';

const stream = (id: string) => ({ id }) as unknown as MediaStream;
const managed = () => Array.from(document.querySelectorAll<HTMLAudioElement>('audio[data-wrenhold-managed-audio="remote-participant"]'));
const volumes = (elements: readonly HTMLAudioElement[]) => elements.map((element) => element.volume);
const mutes = (elements: readonly HTMLAudioElement[]) => elements.map((element) => element.muted);

type SinkFn = (this: HTMLMediaElement, sinkId: string) => Promise<void>;
let play: ReturnType<typeof vi.fn<(element: HTMLMediaElement) => Promise<void>>>;
let sinkCalls: string[];
let sinkBehaviour: SinkFn;

beforeEach(() => {
  play = vi.fn((_element: HTMLMediaElement) => Promise.resolve());
  vi.spyOn(HTMLMediaElement.prototype, 'play').mockImplementation(function (this: HTMLMediaElement) {
    return play(this);
  });
  vi.spyOn(HTMLMediaElement.prototype, 'pause').mockImplementation(() => undefined);
  sinkCalls = [];
  sinkBehaviour = () => Promise.resolve();
  Object.defineProperty(HTMLMediaElement.prototype, 'setSinkId', {
    configurable: true,
    value(this: HTMLMediaElement, sinkId: string) {
      sinkCalls.push(sinkId);
      return sinkBehaviour.call(this, sinkId);
    },
  });
});

afterEach(() => {
  delete (HTMLMediaElement.prototype as { setSinkId?: unknown }).setSinkId;
  document.body.innerHTML = '';
});

describe('a playback unit', () => {
  it('plays one stream through three hidden, marked, autoplaying elements', async () => {
    const unit = createPlaybackUnit('7', { stream: stream('s7') });
    await unit.update({});
    const elements = managed();
    expect(elements).toHaveLength(3);
    expect(elements.map((element) => [element.dataset.participantId, element.dataset.volumeLayer])).toEqual([
      ['7', '0'],
      ['7', '1'],
      ['7', '2'],
    ]);
    for (const element of elements) {
      expect(element.autoplay).toBe(true);
      expect(element.hidden).toBe(true);
      expect(element.srcObject).toBe(unit.elements[0].srcObject);
    }
    expect((elements[0].srcObject as unknown as { id: string }).id).toBe('s7');
  });

  it.each([
    { percent: 50, volumes: [0.5, 0, 0], muted: [false, true, true] },
    { percent: 150, volumes: [1, 0.5, 0], muted: [false, false, true] },
    { percent: 250, volumes: [1, 1, 0.5], muted: [false, false, false] },
    { percent: 300, volumes: [1, 1, 1], muted: [false, false, false] },
    { percent: 0, volumes: [0, 0, 0], muted: [true, true, true] },
    { percent: 999, volumes: [1, 1, 1], muted: [false, false, false] },
    { percent: Number.NaN, volumes: [0.5, 0, 0], muted: [false, true, true] },
  ])('at $percent % plays the layers at $volumes', async ({ percent, volumes: expected, muted }) => {
    const unit = createPlaybackUnit('7', { stream: stream('s7') });
    await unit.update({ volumePct: percent });
    expect(volumes(unit.elements)).toEqual(expected);
    expect(mutes(unit.elements)).toEqual(muted);
  });

  it('mutes every layer while muted and restores them after', async () => {
    const unit = createPlaybackUnit('7', { stream: stream('s7'), volumePct: 300 });
    await unit.update({ muted: true });
    expect(mutes(unit.elements)).toEqual([true, true, true]);
    await unit.update({ muted: false });
    expect(mutes(unit.elements)).toEqual([false, false, false]);
  });

  it.each<{ device: string | null; refuses: string[]; asked: string[]; playsOn: string | undefined }>([
    { device: 'usb-headset', refuses: ['usb-headset'], asked: ['usb-headset', 'default'], playsOn: 'default' },
    { device: 'usb-headset', refuses: [], asked: ['usb-headset'], playsOn: 'usb-headset' },
    { device: null, refuses: [], asked: ['default'], playsOn: 'default' },
    { device: null, refuses: ['default'], asked: ['default'], playsOn: undefined },
  ])('routes to $device (refused: $refuses): asks $asked, plays on $playsOn', async ({ device, refuses, asked, playsOn }) => {
    const askedBy = new Map<HTMLMediaElement, string[]>();
    const playingOn = new Map<HTMLMediaElement, string>();
    sinkBehaviour = function (this: HTMLMediaElement, sinkId: string) {
      askedBy.set(this, [...(askedBy.get(this) ?? []), sinkId]);
      if (refuses.includes(sinkId)) return Promise.reject(new DOMException('Requested device not found', 'NotFoundError'));
      playingOn.set(this, sinkId);
      return Promise.resolve();
    };
    const unit = createPlaybackUnit('7', { stream: stream('s7'), outputDeviceId: device });
    await unit.update({});
    expect(unit.elements.map((element) => askedBy.get(element))).toEqual([asked, asked, asked]);
    expect(unit.elements.map((element) => playingOn.get(element))).toEqual([playsOn, playsOn, playsOn]);
    expect(play).toHaveBeenCalled();
  });

  it('asks the device again only when the choice changes', async () => {
    const unit = createPlaybackUnit('7', { stream: stream('s7'), outputDeviceId: 'speakers' });
    await unit.update({ volumePct: 120 });
    await unit.update({ muted: true });
    expect(sinkCalls).toEqual(['speakers', 'speakers', 'speakers']);
    await unit.update({ outputDeviceId: 'headset' });
    expect(sinkCalls.slice(3)).toEqual(['headset', 'headset', 'headset']);
  });

  it('after a refused autoplay, plays again on every pointer-down and key-down until destroyed', async () => {
    play.mockImplementation(() => Promise.reject(new DOMException('play() failed because the user did not interact', 'NotAllowedError')));
    const unit = createPlaybackUnit('7', { stream: stream('s7') });
    await unit.update({});
    play.mockClear();
    play.mockImplementation(() => Promise.resolve());

    window.dispatchEvent(new Event('pointerdown'));
    expect(play.mock.calls.map(([element]) => element)).toEqual([...unit.elements]);
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'a', bubbles: true }));
    expect(play).toHaveBeenCalledTimes(6);

    unit.destroy();
    play.mockClear();
    window.dispatchEvent(new Event('pointerdown'));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'a' }));
    expect(play).not.toHaveBeenCalled();
    expect(managed()).toHaveLength(0);
    expect(unit.elements.every((element) => element.srcObject === null)).toBe(true);
  });

  it('does not play elements taken off the page', async () => {
    const unit = createPlaybackUnit('7', { stream: stream('s7') });
    await unit.update({});
    unit.elements[1].remove();
    play.mockClear();
    unit.tryPlay();
    expect(play.mock.calls.map(([element]) => element)).toEqual([unit.elements[0], unit.elements[2]]);
  });
});

const inputs = (over: Partial<PlaybackInputs> = {}): PlaybackInputs => ({
  blocked: () => false,
  volumes: {},
  users: [],
  selfDeafened: false,
  outputDeviceId: null,
  ...over,
});

describe('the effective playback of a participant', () => {
  it.each([
    { name: 'default volume', over: {}, expected: { volumePct: 50, muted: false } },
    { name: 'stored volume', over: { volumes: { '7': 250 } }, expected: { volumePct: 250, muted: false } },
    { name: 'a non-number stored', over: { volumes: { '7': 'loud' as unknown as number } }, expected: { volumePct: 50, muted: false } },
    { name: 'blocked at 300 %', over: { volumes: { '7': 300 }, blocked: (id: string) => id === '7' }, expected: { volumePct: 0, muted: true } },
    { name: 'listener deafened', over: { volumes: { '7': 120 }, selfDeafened: true }, expected: { volumePct: 120, muted: true } },
    { name: 'member muted', over: { users: [{ id: 7, muted: true }] }, expected: { volumePct: 50, muted: true } },
    { name: 'member deafened', over: { users: [{ id: 7, deafened: true }] }, expected: { volumePct: 50, muted: true } },
    { name: 'member server-muted', over: { users: { '7': { id: 7, serverMuted: true } } }, expected: { volumePct: 50, muted: true } },
    { name: 'member server-deafened', over: { users: [{ id: '7', serverDeafened: true }] }, expected: { volumePct: 50, muted: true } },
    { name: 'another member muted', over: { users: [{ id: 8, muted: true }, { id: 7, muted: false }] }, expected: { volumePct: 50, muted: false } },
  ])('$name', ({ over, expected }) => {
    expect(effectiveAudio({ participantId: '7', ...inputs({ outputDeviceId: 'speakers', ...over }) })).toEqual({ ...expected, outputDeviceId: 'speakers' });
  });
});

describe('the playback registry', () => {
  function setup(initial: Partial<PlaybackInputs> = {}) {
    let current = inputs(initial);
    const registry = createPlaybackRegistry({ getInputs: () => current });
    return { registry, change: (over: Partial<PlaybackInputs>) => (current = { ...current, ...over }) };
  }

  it('silences all three elements of a blocked member, even at 300 %', async () => {
    const { registry, change } = setup({ volumes: { '7': 300 } });
    registry.add('7', stream('s7'));
    await registry.applyAll();
    expect(mutes(registry.unit('7')!.elements)).toEqual([false, false, false]);
    change({ blocked: (id) => id === '7' });
    await registry.applyAll();
    expect(volumes(registry.unit('7')!.elements)).toEqual([0, 0, 0]);
    expect(mutes(registry.unit('7')!.elements)).toEqual([true, true, true]);
  });

  it('mutes every unit on deafen and gives each member their volume back on undeafen', async () => {
    const { registry, change } = setup({ volumes: { '7': 250, '8': 100 } });
    registry.add('7', stream('s7'));
    registry.add('8', stream('s8'));
    change({ selfDeafened: true });
    await registry.applyAll();
    expect(managed().every((element) => element.muted)).toBe(true);
    change({ selfDeafened: false });
    await registry.applyAll();
    expect(volumes(registry.unit('7')!.elements)).toEqual([1, 1, 0.5]);
    expect(mutes(registry.unit('7')!.elements)).toEqual([false, false, false]);
    expect(volumes(registry.unit('8')!.elements)).toEqual([1, 0, 0]);
    expect(mutes(registry.unit('8')!.elements)).toEqual([false, true, true]);
  });

  it('moves every unit to a new output device, back to the default when it is unplugged', async () => {
    sinkBehaviour = (sinkId) => (sinkId === 'unplugged' ? Promise.reject(new Error('gone')) : Promise.resolve());
    const { registry, change } = setup();
    registry.add('7', stream('s7'));
    await registry.applyAll();
    sinkCalls = [];
    change({ outputDeviceId: 'unplugged' });
    await registry.applyAll();
    expect(sinkCalls.filter((sinkId) => sinkId === 'default')).toHaveLength(3);
  });

  it.each([
    { participant: '7', track: { name: 'wrenhold:screen-share-audio:app' } },
    { participant: '7', track: { name: 'wrenhold:screen-share-audio:system' } },
    { participant: '7', track: { source: 'screen_share_audio', name: 'anything' } },
    { participant: 'wrenhold-ingress:7:screen:1', track: { source: 'microphone', name: 'audio' } },
    { participant: 'publisher', track: { source: 'microphone', participantMetadata: { mediaRole: 'screen-share-ingress' } } },
  ])('leaves screen-share audio to the stream viewer ($participant, $track)', ({ participant, track }) => {
    const { registry } = setup();
    expect(registry.add(participant, stream('share'), track)).toBe(false);
    expect(managed()).toHaveLength(0);
  });

  it('keeps one unit per participant, swaps its stream, and removes it with its elements', async () => {
    const { registry } = setup();
    registry.add('7', stream('first'));
    registry.add('7', stream('second'), { name: 'wrenhold:voice:processed-mic', source: 'microphone' });
    await registry.applyAll();
    expect(managed()).toHaveLength(3);
    expect(managed().map((element) => (element.srcObject as unknown as { id: string }).id)).toEqual(['second', 'second', 'second']);
    registry.add('8', stream('s8'));
    registry.remove('7');
    expect(managed().map((element) => element.dataset.participantId)).toEqual(['8', '8', '8']);
    registry.clear();
    expect(managed()).toHaveLength(0);
  });
});
