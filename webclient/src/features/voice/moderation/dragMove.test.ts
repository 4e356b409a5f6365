import { describe, expect, it } from 'vitest';
import { PERMISSIONS } from '../../permissions';
import { moveRequestForDrop } from './dragMove';

const { SERVER_MUTE_MEMBERS: MUTE, SERVER_DEAFEN_MEMBERS: DEAFEN, MOVE_VOICE_MEMBERS: MOVE, ADMINISTRATOR } = PERMISSIONS;

describe('dropping a voice member onto a voice channel', () => {
  it.each([
    { name: 'another channel with the right', member: { id: 2 }, from: 10, to: 11, rights: MOVE, expected: { fromChannelId: '10', toChannelId: '11', userId: '2' } },
    { name: 'an administrator', member: { id: '2' }, from: '10', to: '12', rights: ADMINISTRATOR, expected: { fromChannelId: '10', toChannelId: '12', userId: '2' } },
    { name: 'the same channel', member: { id: 2 }, from: 10, to: '10', rights: MOVE, expected: null },
    { name: 'mute and deafen rights only', member: { id: 2 }, from: 10, to: 11, rights: MUTE | DEAFEN, expected: null },
    { name: 'no rights', member: { id: 2 }, from: 10, to: 11, rights: 0n, expected: null },
    { name: 'no member', member: null, from: 10, to: 11, rights: MOVE, expected: null },
    { name: 'a member without id', member: { id: '' }, from: 10, to: 11, rights: MOVE, expected: null },
    { name: 'no source channel', member: { id: 2 }, from: null, to: 11, rights: MOVE, expected: null },
  ])('$name', ({ member, from, to, rights, expected }) => {
    expect(moveRequestForDrop(member, from, to, typeof rights === 'bigint' ? Number(rights) : rights)).toEqual(expected);
  });
});
