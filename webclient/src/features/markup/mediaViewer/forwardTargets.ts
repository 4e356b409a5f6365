// Where a media item can be forwarded: the text channels of the realm in view, found by name.
// Voice, forum, theater and rules channels take no plain messages and are left out.
import type { Channel } from '../../../stores/channelStore';

const MESSAGE_TYPES = new Set(['text', 'basic', 'announcement', 'media']);

export interface ForwardTarget {
  channelId: string;
  name: string;
}

export function forwardTargets(channels: readonly Channel[], query: string): ForwardTarget[] {
  const wanted = query.trim().replace(/^#/, '').toLowerCase();
  return channels
    .filter((channel) => MESSAGE_TYPES.has(channel.type) && channel.name.toLowerCase().includes(wanted))
    .map((channel) => ({ channelId: channel.id, name: channel.name }));
}
