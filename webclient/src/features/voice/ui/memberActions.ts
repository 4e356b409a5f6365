// What the voice member list needs of the rest of the app: the user's rights on a channel,
// the shown realm's socket and its voice channels. Kept here so the list itself stays a view.
import type { DragEvent } from 'react';
import { socketRegistry } from '../../../realtime';
import { useAuthStore } from '../../../stores/authStore';
import { useChannelStore } from '../../../stores/channelStore';
import { useServerStore } from '../../../stores/serverStore';
import { permissionsFor } from '../../permissions';
import { moveRequestForDrop } from '../moderation/dragMove';
import type { VoiceChannelRef } from '../moderation/moderationMenu';
import { sendModerationAction, type ModerationSocket } from '../moderation/requests';

const DRAG_TYPE = 'application/x-wrenhold-voice-member';

const channelOf = (channelId: string) => useChannelStore.getState().channels.find((channel) => String(channel.id) === channelId) ?? null;

/** The user's bit set on a channel: its effective permissions, else the realm-wide ones. */
export function rightsOn(channelId: string): unknown {
  const channel = channelOf(channelId);
  return permissionsFor(useAuthStore.getState().user, channel ? { effective_permissions: channel.effective_permissions } : null);
}

/** The socket of the realm whose channels are shown; moderation goes nowhere else. */
export function shownRealmSocket(): ModerationSocket | null {
  const serverUrl = useServerStore.getState().activeServerUrl ?? useAuthStore.getState().serverUrl ?? null;
  return serverUrl ? (socketRegistry().get(serverUrl) ?? null) : null;
}

export const voiceChannelsOf = (channels: readonly { id: string | number; name: string; type?: unknown }[]): VoiceChannelRef[] =>
  channels.filter((channel) => channel.type === 'voice').map((channel) => ({ id: channel.id, name: channel.name }));

export function startMemberDrag(event: DragEvent, userId: string, fromChannelId: string): void {
  event.dataTransfer.setData(DRAG_TYPE, JSON.stringify({ userId, fromChannelId }));
  event.dataTransfer.effectAllowed = 'move';
}

function draggedMember(event: DragEvent): { userId: string; fromChannelId: string } | null {
  try {
    const parsed: unknown = JSON.parse(event.dataTransfer.getData(DRAG_TYPE));
    if (!parsed || typeof parsed !== 'object') return null;
    const { userId, fromChannelId } = parsed as Record<string, unknown>;
    return typeof userId === 'string' && typeof fromChannelId === 'string' ? { userId, fromChannelId } : null;
  } catch {
    return null;
  }
}

/** Drop handlers of a voice channel's row: a member dragged onto it is moved there, with the right. */
export function voiceChannelDropHandlers(toChannelId: string) {
  return {
    onDragOver: (event: DragEvent) => {
      if (!event.dataTransfer.types.includes(DRAG_TYPE)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
    },
    onDrop: (event: DragEvent) => {
      const dragged = draggedMember(event);
      if (!dragged) return;
      event.preventDefault();
      const request = moveRequestForDrop({ id: dragged.userId }, dragged.fromChannelId, toChannelId, rightsOn(dragged.fromChannelId));
      if (request) void sendModerationAction(shownRealmSocket(), { kind: 'move', request });
    },
  };
}
