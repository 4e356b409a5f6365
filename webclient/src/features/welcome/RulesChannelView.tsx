import type { Channel } from '../../stores/channelStore';

/** A "rules" channel: the realm's rules, read-only. */
export function RulesChannelView({ channel }: { serverUrl: string; channel: Channel }) {
  return <p data-placeholder-section="RulesChannelView">{channel.name}</p>;
}
