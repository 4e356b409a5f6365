import { Composer } from '../composer';
import type { Channel } from '../../stores/channelStore';
import { MessageList } from './MessageList';

/** A text channel: its messages and, below them, the composer. */
export function MessagePane({ serverUrl, channel }: { serverUrl: string; channel: Channel }) {
  return (
    <>
      <MessageList serverUrl={serverUrl} channelId={channel.id} />
      <Composer serverUrl={serverUrl} channelId={channel.id} label={`Message #${channel.name}`} />
    </>
  );
}
