import { SignalRequest, SignalResponse } from '@livekit/protocol';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import WebSocket from 'ws';
import { type MediaTokenClaims, signMediaToken } from '../src/media/grants.js';
import type { TestServer } from './harness.js';

export const mediaUrlOf = (server: TestServer) => /media listening on (\S+)/.exec(server.output())![1];
export const mediaSecretOf = (server: TestServer) => readFileSync(join(server.dataDir, 'media-secret'), 'utf8').trim();

export function grant(room: string, identity: string, overrides: Partial<MediaTokenClaims['video']> = {}): MediaTokenClaims {
  return {
    identity,
    name: identity,
    metadata: '',
    video: { room, roomJoin: true, canPublish: true, canSubscribe: true, canPublishData: true, canPublishSources: [], ...overrides },
  };
}

export const tokenFor = (server: TestServer, claims: MediaTokenClaims, lifetimeSeconds = 600) => signMediaToken(mediaSecretOf(server), claims, lifetimeSeconds);

/** A signalling client speaking the protocol's binary messages, for what a browser cannot show. */
export interface RawSignal {
  socket: WebSocket;
  received: SignalResponse[];
  next(kind: string, match?: (value: any) => boolean, timeoutMs?: number): Promise<any>;
  send(message: SignalRequest['message']): void;
  closed: Promise<{ code: number; reason: string }>;
}

export async function connectSignal(server: TestServer, token: string, extraQuery = ''): Promise<RawSignal> {
  const url = `${mediaUrlOf(server).replace(/^http/, 'ws')}/rtc?access_token=${encodeURIComponent(token)}&auto_subscribe=1${extraQuery}`;
  const socket = new WebSocket(url);
  const received: SignalResponse[] = [];
  const waiters: (() => void)[] = [];
  socket.on('message', (data) => {
    received.push(SignalResponse.fromBinary(new Uint8Array(data as Buffer)));
    for (const wake of waiters.splice(0)) wake();
  });
  const closed = new Promise<{ code: number; reason: string }>((resolve) => socket.on('close', (code, reason) => resolve({ code, reason: reason.toString() })));
  await new Promise<void>((resolve, reject) => {
    socket.once('open', () => resolve());
    socket.once('error', reject);
    socket.once('unexpected-response', (_request, response) => reject(new Error(`refused with ${response.statusCode}`)));
  });
  return {
    socket,
    received,
    closed,
    send: (message) => socket.send(new SignalRequest({ message }).toBinary()),
    async next(kind, match = () => true, timeoutMs = 5000) {
      const deadline = Date.now() + timeoutMs;
      let seen = 0;
      for (;;) {
        for (; seen < received.length; seen++) {
          const message = received[seen].message;
          if (message.case === kind && match(message.value)) return message.value;
        }
        const left = deadline - Date.now();
        if (left <= 0) throw new Error(`no ${kind} message in ${timeoutMs} ms (got ${received.map((r) => r.message.case).join(', ')})`);
        await new Promise<void>((resolve) => {
          const timer = setTimeout(resolve, left);
          waiters.push(() => (clearTimeout(timer), resolve()));
        });
      }
    },
  };
}

/** The HTTP status a signalling upgrade is refused with (101 when it is accepted). */
export function upgradeStatus(server: TestServer, token: string | null, path = '/rtc'): Promise<number> {
  const query = token === null ? '' : `?access_token=${encodeURIComponent(token)}`;
  const socket = new WebSocket(`${mediaUrlOf(server).replace(/^http/, 'ws')}${path}${query}`);
  return new Promise((resolve, reject) => {
    socket.once('open', () => {
      socket.terminate();
      resolve(101);
    });
    socket.once('unexpected-response', (_request, response) => {
      resolve(response.statusCode ?? 0);
      socket.terminate();
    });
    socket.once('error', reject);
  });
}
