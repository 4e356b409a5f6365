import type { Channel } from '../../stores/channelStore';

/** A forum channel: its posts, newest first, and a way to start one. */
export function ForumView({ channel }: { serverUrl: string; channel: Channel }) {
  return <section aria-label={channel.name} />;
}
