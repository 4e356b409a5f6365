import { useEffect } from 'react';
import { onLiveEvent } from '../../session/live/liveEvents';
import { handleBotRealmEvent } from './botCommandStore';

const BOT_EVENTS = ['realm:connected', 'bots:commands_updated', 'bot:ephemeral'] as const;

/** Listens once, for the whole application, to the realm events the composer's bot parts need. */
export function BotEventsBridge() {
  useEffect(() => {
    const stops = BOT_EVENTS.map((event) => onLiveEvent(event, (payload, origin) => handleBotRealmEvent(origin, event, payload)));
    return () => stops.forEach((stop) => stop());
  }, []);
  return null;
}
