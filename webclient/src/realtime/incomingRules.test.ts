import { describe, expect, it } from 'vitest';
import { BurstGuard, findMentions, messageSound, type SoundSwitches } from './incomingRules';

describe('burst guard', () => {
  it.each([
    ['5 s apart', [0, 5], [false, true]],
    ['10 s apart', [0, 10], [false, true]],
    ['11 s apart', [0, 11], [false, false]],
    ['a burst does not move the kept time', [0, 6, 12], [false, true, false]],
    ['a counted message becomes the kept time', [0, 11, 20], [false, false, true]],
  ])('%s', (_name, times, bursts) => {
    const guard = new BurstGuard();
    expect(times.map((t) => guard.isBurst('c', 's', t))).toEqual(bursts);
  });

  it('keeps senders and channels apart', () => {
    const guard = new BurstGuard();
    expect([guard.isBurst('c', 'a', 0), guard.isBurst('c', 'b', 1), guard.isBurst('d', 'a', 2), guard.isBurst('c', 'a', 3)]).toEqual([false, false, false, true]);
  });
});

describe('findMentions', () => {
  const me = { username: 'wren', userIds: ['42'] };
  it.each([
    ['@wren', null, 'everyone', { user: true, alias: false }],
    ['hey @42 there', null, 'everyone', { user: true, alias: false }],
    ['@420', null, 'everyone', { user: false, alias: false }],
    ['x@wren', null, 'everyone', { user: false, alias: false }],
    ['@wren_bird', null, 'everyone', { user: false, alias: false }],
    ['@wren.', null, 'everyone', { user: true, alias: false }],
    ['@Everyone', null, 'everyone', { user: false, alias: true }],
    ['@everyone', null, 'mentions', { user: false, alias: false }],
    ['@flock come', 'flock', 'everyone', { user: false, alias: true }],
    ['@everyone come', '@flock', 'everyone', { user: false, alias: false }],
    ['@flock come', '   ', 'everyone', { user: false, alias: false }],
  ])('%j (alias %j, scope %s)', (content, alias, scope, expected) => {
    expect(findMentions(content, me, { alias, scope })).toEqual(expected);
  });
});

describe('messageSound', () => {
  const on: SoundSwitches = {
    notificationsEnabled: true,
    streamerModeDisableSounds: false,
    soundMessageEveryone: true,
    soundMessageMention: true,
    soundMessageInServer: true,
    soundMessageInChannel: true,
  };
  const plain = { burst: false, theaterChannel: false, mention: { user: false, alias: false }, channelActive: false, windowAttended: true };
  it.each([
    ['everyone mention first', on, { ...plain, mention: { user: true, alias: true } }, 'message-everyone'],
    ['user mention', on, { ...plain, mention: { user: true, alias: false } }, 'message-mention'],
    ['user mention with its switch off falls through', { ...on, soundMessageMention: false }, { ...plain, mention: { user: true, alias: false } }, 'message-in-server'],
    ['other channel', on, plain, 'message-in-server'],
    ['other channel, in-server off', { ...on, soundMessageInServer: false }, plain, 'message-in-channel'],
    ['active channel, window unattended', on, { ...plain, channelActive: true, windowAttended: false }, 'message-in-channel'],
    ['active channel, window attended', on, { ...plain, channelActive: true }, null],
    ['burst', on, { ...plain, burst: true }, null],
    ['theater channel', on, { ...plain, theaterChannel: true }, null],
    ['notifications off', { ...on, notificationsEnabled: false }, plain, null],
    ['streamer mode mutes', { ...on, streamerModeDisableSounds: true }, plain, null],
  ] as const)('%s', (_name, switches, message, sound) => {
    expect(messageSound(switches, message)).toBe(sound);
  });
});
