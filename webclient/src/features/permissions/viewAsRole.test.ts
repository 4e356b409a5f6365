import { describe, expect, it } from 'vitest';
import { ALL_PERMISSIONS, PERMISSIONS as P } from './permissionBits';
import type { Overwrite } from './overwrites';
import { previewChannelPermissions, previewRoleChannels } from './viewAsRole';

const role = (id: string, allow: bigint, deny: bigint): Overwrite => ({ target_type: 'role', target_id: id, allow, deny });
const user = (id: string, allow: bigint, deny: bigint): Overwrite => ({ target_type: 'user', target_id: id, allow, deny });

const everyone = { id: 1, permissions: Number(P.VIEW_CHANNELS | P.SEND_MESSAGES) };
const mods = { id: 2, permissions: Number(P.KICK_MEMBER | P.MANAGE_POSTS) };
const V = P.VIEW_CHANNELS;
const S = P.SEND_MESSAGES;

describe('previewChannelPermissions', () => {
  it.each([
    ['no overwrites: the two roles together', [], [], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['the default role denied in the channel', [], [role('1', 0n, V)], S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['the viewed role allowed after the default role denied', [], [role('1', 0n, V), role('2', V, 0n)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['the viewed role denies what the default role allows', [], [role('1', P.CAMERA, 0n), role('2', 0n, P.CAMERA)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['the category denies, the channel allows again', [role('1', 0n, V)], [role('1', V, 0n)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['the category allows, the channel denies', [role('2', P.MANAGE_BOTS, 0n)], [role('2', 0n, P.MANAGE_BOTS)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['a channel allow for the default role undoes a category deny for the viewed role', [role('2', 0n, S)], [role('1', S, 0n)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['a deny of bit 32 leaves bit 0 alone', [], [role('2', 0n, P.MANAGE_POSTS)], V | S | P.KICK_MEMBER],
    ['an allow of bit 48', [], [role('1', P.MANAGE_BOTS, 0n)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS | P.MANAGE_BOTS],
    ['user overwrites play no part', [user('1', 0n, V), user('2', 0n, V)], [user('1', 0n, V)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
    ['other roles\' overwrites play no part', [], [role('3', 0n, V)], V | S | P.KICK_MEMBER | P.MANAGE_POSTS],
  ])('%s', (_name, categoryOverwrites, channelOverwrites, expected) => {
    expect(previewChannelPermissions({ defaultRole: everyone, viewedRole: mods, categoryOverwrites, channelOverwrites })).toBe(expected);
  });

  it('gives an administrator role every defined bit whatever the overwrites say', () => {
    const admins = { id: 9, permissions: 2 ** 43 };
    expect(previewChannelPermissions({ defaultRole: everyone, viewedRole: admins, channelOverwrites: [role('9', 0n, V), role('1', 0n, V)] })).toBe(ALL_PERMISSIONS);
  });

  it('gives every bit when the administrator bit comes from the default role', () => {
    expect(previewChannelPermissions({ defaultRole: { id: 1, permissions: 2 ** 43 }, viewedRole: mods })).toBe(ALL_PERMISSIONS);
  });
});

describe('previewRoleChannels', () => {
  const channels = [
    { id: 'c', position: 3, categoryId: 'staff' },
    { id: 'a', position: 1, categoryId: null },
    { id: 'b', position: 2, categoryId: 'staff' },
  ];
  const overwritesByCategory = { staff: [role('1', 0n, V)] };

  it('lists the visible channels by position and keeps a visible active channel', () => {
    const preview = previewRoleChannels({
      defaultRole: everyone, viewedRole: mods, channels, overwritesByCategory,
      overwritesByChannel: { b: [role('2', V, 0n)] }, activeChannelId: 'b',
    });
    expect(preview.channels.map((channel) => channel.id)).toEqual(['a', 'b']);
    expect(preview.channels[1].effective_permissions & V).toBe(V);
    expect(preview.activeChannelId).toBe('b');
  });

  it('opens the first visible channel when the active one is hidden, or none', () => {
    const hidden = previewRoleChannels({ defaultRole: everyone, viewedRole: mods, channels, overwritesByCategory, overwritesByChannel: {}, activeChannelId: 'c' });
    expect(hidden.activeChannelId).toBe('a');
    const nothing = previewRoleChannels({
      defaultRole: { id: 1, permissions: 0 }, viewedRole: { id: 2, permissions: 0 }, channels, overwritesByCategory: {}, overwritesByChannel: {}, activeChannelId: 'a',
    });
    expect(nothing).toEqual({ channels: [], activeChannelId: null });
  });

  it('shows every channel to an administrator role', () => {
    const preview = previewRoleChannels({
      defaultRole: everyone, viewedRole: { id: 5, permissions: 2 ** 43 }, channels, overwritesByCategory, overwritesByChannel: { a: [role('5', 0n, V)] }, activeChannelId: null,
    });
    expect(preview.channels.map((channel) => channel.id)).toEqual(['a', 'b', 'c']);
    expect(preview.activeChannelId).toBe('a');
  });
});
