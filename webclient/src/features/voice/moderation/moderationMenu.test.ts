import { describe, expect, it } from 'vitest';
import { PERMISSIONS } from '../../permissions';
import { moderationSection, type ModerationSection } from './moderationMenu';

const { SERVER_MUTE_MEMBERS: MUTE, SERVER_DEAFEN_MEMBERS: DEAFEN, MOVE_VOICE_MEMBERS: MOVE, ADMINISTRATOR, CONNECT_TO_VOICE } = PERMISSIONS;
const CHANNELS = [
  { id: 10, name: 'Lounge' },
  { id: 11, name: 'Gaming' },
  { id: 12, name: 'AFK' },
];

/** The section as the texts a user reads, in order. */
function shown(section: ModerationSection | null): string[] | null {
  if (!section) return null;
  return [
    ...section.toggles.map((item) => item.text),
    ...section.moves.map((item) => `${item.text}:${item.values?.channel}`),
    ...(section.exit ? [section.exit.text] : []),
  ];
}

const ALL_MOVES = ['moveTo:Gaming', 'moveTo:AFK'];

describe('the moderation part of a voice member menu', () => {
  it.each([
    { name: 'no voice rights', rights: CONNECT_TO_VOICE, other: null, own: null },
    { name: 'an empty bit set', rights: 0, other: null, own: null },
    { name: 'not a number', rights: 'all', other: null, own: null },
    { name: 'mute only', rights: MUTE, other: ['serverMute'], own: ['serverMute', 'leave'] },
    { name: 'deafen only', rights: DEAFEN, other: ['serverDeafen'], own: ['serverDeafen', 'leave'] },
    { name: 'mute and deafen, no move', rights: MUTE | DEAFEN, other: ['serverMute', 'serverDeafen'], own: ['serverMute', 'serverDeafen', 'leave'] },
    { name: 'move only', rights: MOVE, other: [...ALL_MOVES, 'disconnect'], own: [...ALL_MOVES, 'leave'] },
    { name: 'all three', rights: MUTE | DEAFEN | MOVE, other: ['serverMute', 'serverDeafen', ...ALL_MOVES, 'disconnect'], own: ['serverMute', 'serverDeafen', ...ALL_MOVES, 'leave'] },
    { name: 'administrator', rights: ADMINISTRATOR, other: ['serverMute', 'serverDeafen', ...ALL_MOVES, 'disconnect'], own: ['serverMute', 'serverDeafen', ...ALL_MOVES, 'leave'] },
  ])('$name', ({ rights, other, own }) => {
    const input = { channelId: '10', selfId: 1, rights: Number(rights), voiceChannels: CHANNELS };
    expect(shown(moderationSection({ ...input, member: { id: 2 } }))).toEqual(other);
    expect(shown(moderationSection({ ...input, member: { id: '1' } }))).toEqual(own);
  });

  it('offers a moderator without MOVE_VOICE_MEMBERS no move or disconnect', () => {
    const section = moderationSection({ member: { id: 2 }, channelId: 10, selfId: 1, rights: Number(MUTE | DEAFEN), voiceChannels: CHANNELS });
    expect(section?.moves).toEqual([]);
    expect(section?.exit).toBeNull();
  });

  it.each([
    { flags: {}, texts: ['serverMute', 'serverDeafen'], requests: [{ muted: true }, { deafened: true }] },
    { flags: { serverMuted: true, serverDeafened: true }, texts: ['serverUnmute', 'serverUndeafen'], requests: [{ muted: false }, { deafened: false }] },
    { flags: { muted: true, deafened: true }, texts: ['serverMute', 'serverDeafen'], requests: [{ muted: true }, { deafened: true }] },
  ])('toggles the server flags of a member with $flags', ({ flags, texts, requests }) => {
    const section = moderationSection({ member: { id: 2, ...flags }, channelId: 10, selfId: 1, rights: Number(MUTE | DEAFEN), voiceChannels: CHANNELS })!;
    expect(section.toggles.map((item) => item.text)).toEqual(texts);
    expect(section.toggles.map((item) => item.action)).toEqual(requests.map((flag) => ({ kind: 'state', request: { channelId: '10', userId: '2', ...flag } })));
  });

  it('builds the move and disconnect requests with string ids', () => {
    const section = moderationSection({ member: { id: 2 }, channelId: 10, selfId: 1, rights: Number(MOVE), voiceChannels: CHANNELS })!;
    expect(section.moves.map((item) => item.action)).toEqual([
      { kind: 'move', request: { fromChannelId: '10', toChannelId: '11', userId: '2' } },
      { kind: 'move', request: { fromChannelId: '10', toChannelId: '12', userId: '2' } },
    ]);
    expect(section.exit?.action).toEqual({ kind: 'disconnect', request: { channelId: '10', userId: '2' } });
  });
});
