import { ParticipantInfo_Kind, ParticipantInfo_State, TrackSource, TrackType } from '@livekit/protocol';
import type { RoomRegistry } from './rooms.js';

/** What the inspection endpoint shows: rooms, participants, tracks and packet counters. */
export function inspectRooms(rooms: RoomRegistry) {
  return {
    rooms: rooms.all().map((room) => ({
      name: room.name,
      sid: room.sid,
      participants: [...room.participants.values()].map((participant) => ({
        sid: participant.sid,
        identity: participant.identity,
        name: participant.claims.name,
        kind: ParticipantInfo_Kind[participant.kind],
        state: ParticipantInfo_State[participant.state],
        signalConnected: participant.link !== null,
        connections: participant.connectionStates(),
        data: { ...participant.dataCounters },
        subscriptions: [...participant.subscriptions.keys()],
        tracks: [...participant.published.values()].map((track) => ({
          sid: track.sid,
          name: track.info.name,
          type: TrackType[track.info.type],
          source: TrackSource[track.info.source],
          muted: track.info.muted,
          mimeType: track.info.mimeType,
          subscribers: track.subscriberSids(),
          counters: { ...track.counters },
        })),
      })),
    })),
  };
}
