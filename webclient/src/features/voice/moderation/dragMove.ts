import { canMoveMembers, type MoveRequest, type VoiceMember } from './moderationMenu';

/**
 * What dropping a voice member onto a voice channel asks of the realm, or null when there
 * is nothing to ask: the same channel, a missing id, or no right to move members there.
 * `rights` is the user's bit set on the channel the member is dragged from.
 */
export function moveRequestForDrop(
  member: VoiceMember | null | undefined,
  fromChannelId: string | number | null | undefined,
  toChannelId: string | number | null | undefined,
  rights: unknown,
): MoveRequest | null {
  if (!member || member.id === null || member.id === undefined || String(member.id) === '') return null;
  if (fromChannelId === null || fromChannelId === undefined || toChannelId === null || toChannelId === undefined) return null;
  const from = String(fromChannelId);
  const to = String(toChannelId);
  if (from === '' || to === '' || from === to || !canMoveMembers(rights)) return null;
  return { fromChannelId: from, toChannelId: to, userId: String(member.id) };
}
