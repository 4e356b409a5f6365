import { hasPermission, PERMISSIONS } from '../../permissions';

/** The key under which these texts sit in the voice area's texts. */
export const TEXTS = 'voice.moderation';

export interface VoiceMember {
  id: string | number;
  serverMuted?: unknown;
  serverDeafened?: unknown;
  [field: string]: unknown;
}

export interface VoiceChannelRef {
  id: string | number;
  name: string;
}

export type StateRequest = { channelId: string; userId: string; muted: boolean } | { channelId: string; userId: string; deafened: boolean };
export interface MoveRequest {
  fromChannelId: string;
  toChannelId: string;
  userId: string;
}
export interface DisconnectRequest {
  channelId: string;
  userId: string;
}

export type ModerationAction =
  | { kind: 'state'; request: StateRequest }
  | { kind: 'move'; request: MoveRequest }
  | { kind: 'disconnect'; request: DisconnectRequest }
  | { kind: 'leave' };

export interface ModerationItem {
  id: string;
  /** Text key under `voice.moderation`, with its values. */
  text: string;
  values?: Record<string, string>;
  action: ModerationAction;
}

export interface ModerationSection {
  /** Server mute and deafen, in that order. */
  toggles: ModerationItem[];
  /** "Move to …" for every other voice channel; empty without the right. */
  moves: ModerationItem[];
  /** Disconnect, or Leave on the user's own entry. */
  exit: ModerationItem | null;
}

export interface ModerationMenuInput {
  member: VoiceMember;
  /** The voice channel the member is in. */
  channelId: string | number;
  /** The signed-in user's realm user id, to know the own entry. */
  selfId: string | number | null | undefined;
  /** The user's bit set on that channel: its effective permissions, else the user's own. */
  rights: unknown;
  voiceChannels: readonly VoiceChannelRef[];
}

export const canMoveMembers = (rights: unknown) => hasPermission(rights, PERMISSIONS.MOVE_VOICE_MEMBERS);

/**
 * The moderation part of a voice member's menu, or null when the user holds none of the
 * three voice rights on the channel (then even the own entry has no leave item here).
 */
export function moderationSection({ member, channelId, selfId, rights, voiceChannels }: ModerationMenuInput): ModerationSection | null {
  const canMute = hasPermission(rights, PERMISSIONS.SERVER_MUTE_MEMBERS);
  const canDeafen = hasPermission(rights, PERMISSIONS.SERVER_DEAFEN_MEMBERS);
  const canMove = canMoveMembers(rights);
  if (!canMute && !canDeafen && !canMove) return null;

  const channel = String(channelId);
  const userId = String(member.id);
  const toggles: ModerationItem[] = [];
  if (canMute) {
    const muted = member.serverMuted === true;
    toggles.push({ id: 'server-mute', text: muted ? 'serverUnmute' : 'serverMute', action: { kind: 'state', request: { channelId: channel, userId, muted: !muted } } });
  }
  if (canDeafen) {
    const deafened = member.serverDeafened === true;
    toggles.push({
      id: 'server-deafen',
      text: deafened ? 'serverUndeafen' : 'serverDeafen',
      action: { kind: 'state', request: { channelId: channel, userId, deafened: !deafened } },
    });
  }
  const moves: ModerationItem[] = canMove
    ? voiceChannels
        .filter((target) => String(target.id) !== channel)
        .map((target) => ({
          id: `move-${target.id}`,
          text: 'moveTo',
          values: { channel: target.name },
          action: { kind: 'move', request: { fromChannelId: channel, toChannelId: String(target.id), userId } },
        }))
    : [];
  const own = selfId !== null && selfId !== undefined && String(selfId) === userId;
  let exit: ModerationItem | null = null;
  if (own) exit = { id: 'leave', text: 'leave', action: { kind: 'leave' } };
  else if (canMove) exit = { id: 'disconnect', text: 'disconnect', action: { kind: 'disconnect', request: { channelId: channel, userId } } };
  return { toggles, moves, exit };
}
