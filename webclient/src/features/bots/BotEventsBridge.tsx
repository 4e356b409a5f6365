import { useEffect } from 'react';
import { onLiveEvent } from '../../session/live/liveEvents';
import { BOT_EVENTS, handleBotRealmEvent } from './botEvents';

/** Listens once, for the whole application, to the realm events about bots. */
export function BotEventsBridge() {
  useEffect(() => {
    const stops = BOT_EVENTS.map((event) => onLiveEvent(event, (payload, origin) => handleBotRealmEvent(origin, event, payload)));
    return () => stops.forEach((stop) => stop());
  }, []);
  return null;
}
