import type { SignalResponse } from '@livekit/protocol';

/** The signalling socket of one participant, as the room sees it. */
export interface SignalLink {
  send(message: SignalResponse['message']): void;
  close(code: number, reason: string): void;
}
