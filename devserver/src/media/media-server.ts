import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { Duplex } from 'node:stream';
import { WebSocketServer } from 'ws';
import { type TokenCheck, verifyMediaToken } from './grants.js';
import { inspectRooms } from './inspect.js';
import { isLoopbackAddress } from './loopback.js';
import type { MediaServerOptions } from './options.js';
import { endDepartedSession, endRevokedSessions, type Revocation, RevocationList, type RoomDeparture } from './revocations.js';
import { RoomRegistry } from './rooms.js';
import { startSignalSession } from './signal-session.js';
import { WhipIngress } from './whip.js';

export interface RunningMediaServer {
  url: string;
  port: number;
  rooms: RoomRegistry;
  whip: WhipIngress;
  revocations: RevocationList;
  /** Takes grants back and ends the sessions that rest on them. */
  revoke(revocation: Revocation): Promise<void>;
  /** The identity left the room: its older grants for that room stop working and their session ends. */
  endDeparted(departure: RoomDeparture): Promise<boolean>;
  close(): Promise<void>;
}

const MAX_OFFER_BYTES = 64 * 1024;

type Refusal = { status: number; reason: string };

/**
 * Decides whether a signalling client may join, before any socket or peer connection exists:
 * a valid token with a join grant for a room that has space. Stream keys of the ingress do not
 * open signalling.
 */
function admitSignal(check: TokenCheck, rooms: RoomRegistry, revocations: RevocationList): Refusal | null {
  if (!check.ok) return { status: 401, reason: check.reason };
  const { claims } = check;
  if (revocations.refuses(claims)) return { status: 401, reason: 'access token revoked' };
  if (!claims.video.roomJoin || claims.ingressId) return { status: 401, reason: 'access token does not grant joining a room' };
  const admission = rooms.admits(claims.video.room, claims.identity);
  return admission.ok ? null : admission;
}

/** The media server: signalling at /rtc, WHIP at /whip, inspection at /inspect. */
export async function startMediaServer(options: MediaServerOptions): Promise<RunningMediaServer> {
  const log = (line: string) => {
    if (!options.quiet) process.stdout.write(`[media] info: ${line}\n`);
  };
  const rooms = new RoomRegistry(options.limits, log);
  const whip = new WhipIngress(rooms, log);
  const revocations = new RevocationList();
  const sockets = new WebSocketServer({ noServer: true, maxPayload: 1024 * 1024 });

  const server: Server = createServer((request, response) => {
    handleHttp(request, response).catch((error) => {
      if (!response.headersSent) reply(response, 500, `internal error: ${(error as Error).message}`);
    });
  });

  // Nothing but this machine may talk to the media server.
  server.on('connection', (socket) => {
    if (!isLoopbackAddress(socket.remoteAddress ?? '')) socket.destroy();
  });

  server.on('upgrade', (request: IncomingMessage, socket: Duplex, head: Buffer) => {
    const url = new URL(request.url ?? '/', 'http://localhost');
    if (url.pathname !== '/rtc') {
      // The single-connection path is not offered; the client falls back after asking /rtc/v1/validate.
      refuseUpgrade(socket, 404, 'not found');
      return;
    }
    const check = verifyMediaToken(options.secret, url.searchParams.get('access_token'));
    const refusal = admitSignal(check, rooms, revocations);
    if (refusal || !check.ok) {
      refuseUpgrade(socket, refusal?.status ?? 401, refusal?.reason ?? 'refused');
      return;
    }
    sockets.handleUpgrade(request, socket, head, (ws) => {
      startSignalSession(
        ws,
        {
          claims: check.claims,
          autoSubscribe: url.searchParams.get('auto_subscribe') !== '0',
          resumeSid: url.searchParams.get('reconnect') === '1' ? url.searchParams.get('sid') : null,
        },
        rooms,
        options.departureTimeoutMs,
        log,
      );
    });
  });

  async function handleHttp(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const url = new URL(request.url ?? '/', 'http://localhost');
    const method = request.method ?? 'GET';
    if (method === 'GET' && url.pathname === '/inspect') {
      // Rooms, identities and user names are for tools on this machine, never for web pages: no
      // CORS, nothing a browser sends cross-site (an Origin), and no other host name, which is
      // what a page that rebinds its own name to this address would show.
      if (request.headers.origin !== undefined || !isLoopbackHost(request.headers.host)) {
        reply(response, 403, 'inspection is for local tools only');
        return;
      }
      response.writeHead(200, { 'content-type': 'application/json' }).end(JSON.stringify(inspectRooms(rooms)));
      return;
    }
    response.setHeader('Access-Control-Allow-Origin', '*');
    if (method === 'OPTIONS') {
      response.setHeader('Access-Control-Allow-Methods', 'GET, POST, DELETE, OPTIONS');
      response.setHeader('Access-Control-Allow-Headers', 'Authorization, Content-Type');
      response.setHeader('Access-Control-Expose-Headers', 'Location');
      response.writeHead(204).end();
      return;
    }
    if (method === 'GET' && url.pathname === '/rtc/validate') {
      const refusal = admitSignal(verifyMediaToken(options.secret, url.searchParams.get('access_token')), rooms, revocations);
      reply(response, refusal?.status ?? 200, refusal?.reason ?? 'success');
      return;
    }
    // The stream key comes as a bearer token, or as the endpoint's last path segment, which is
    // how the desktop's native publisher sends it; its resource URL then carries the key too.
    if (method === 'POST' && url.pathname === '/whip') {
      await handleWhipPost(request, response, bearer(request), '/whip');
      return;
    }
    const keyed = /^\/whip\/([^/]+)$/.exec(url.pathname);
    if (method === 'POST' && keyed) {
      await handleWhipPost(request, response, pathKey(keyed[1]), url.pathname);
      return;
    }
    const resource = /^\/whip\/(?:([^/]+)\/)?(IN_\w+)$/.exec(url.pathname);
    if (resource && method === 'DELETE') {
      const session = whip.list().find((candidate) => candidate.resourceId === resource[2]);
      const key = resource[1] === undefined ? bearer(request) : pathKey(resource[1]);
      const check = verifyMediaToken(options.secret, key);
      if (!session || !check.ok || check.claims.ingressId !== session.ingressId) {
        reply(response, 404, 'no such WHIP session');
        return;
      }
      await whip.remove(session.resourceId);
      response.writeHead(200).end();
      return;
    }
    reply(response, 404, 'not found');
  }

  async function handleWhipPost(request: IncomingMessage, response: ServerResponse, key: string | null, base: string): Promise<void> {
    const check = verifyMediaToken(options.secret, key);
    if (!check.ok) {
      reply(response, 401, check.reason);
      return;
    }
    if (revocations.refuses(check.claims)) {
      reply(response, 401, 'stream key revoked');
      return;
    }
    if (!(request.headers['content-type'] ?? '').startsWith('application/sdp')) {
      reply(response, 415, 'the offer must be application/sdp');
      return;
    }
    const offer = await readBody(request, MAX_OFFER_BYTES);
    if (offer === null) {
      reply(response, 413, 'offer too large');
      return;
    }
    const result = await whip.publish(check.claims, offer);
    if (!result.ok) {
      reply(response, result.status, result.reason);
      return;
    }
    response.writeHead(201, { 'content-type': 'application/sdp', location: `${base}/${result.session.resourceId}` }).end(result.answer);
  }

  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port, options.host, () => resolve());
  });
  const address = server.address();
  if (!address || typeof address === 'string') throw new Error('media server did not bind a TCP port');
  const url = `http://${options.host}:${address.port}`;
  return {
    url,
    port: address.port,
    rooms,
    whip,
    revocations,
    async revoke(revocation) {
      revocations.add(revocation);
      await endRevokedSessions(revocation, rooms, whip, revocations);
    },
    endDeparted: (departure) => endDepartedSession(departure, rooms, revocations),
    async close() {
      for (const client of sockets.clients) client.terminate();
      for (const room of rooms.all()) for (const participant of [...room.participants.values()]) await room.remove(participant, 0);
      await new Promise<void>((resolve) => server.close(() => resolve()));
      server.closeAllConnections();
    },
  };
}

/** A Host header naming this machine by a loopback address or "localhost", with any port. */
function isLoopbackHost(host: string | undefined): boolean {
  const match = /^(\[[0-9a-fA-F:.]+\]|[^:]+)(:\d{1,5})?$/.exec(host ?? '');
  if (!match) return false;
  const name = match[1].replace(/^\[|\]$/g, '').toLowerCase();
  return name === 'localhost' || isLoopbackAddress(name);
}

/** A stream key from a path segment; null when its escapes are malformed. */
function pathKey(segment: string): string | null {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

function bearer(request: IncomingMessage): string | null {
  const match = /^Bearer\s+(\S+)$/i.exec(request.headers.authorization ?? '');
  return match ? match[1] : null;
}

function reply(response: ServerResponse, status: number, text: string): void {
  response.writeHead(status, { 'content-type': 'text/plain; charset=utf-8' }).end(text);
}

function refuseUpgrade(socket: Duplex, status: number, reason: string): void {
  const statusText = { 401: 'Unauthorized', 403: 'Forbidden', 404: 'Not Found', 503: 'Service Unavailable' }[status] ?? 'Error';
  socket.end(`HTTP/1.1 ${status} ${statusText}\r\nContent-Type: text/plain\r\nContent-Length: ${Buffer.byteLength(reason)}\r\nConnection: close\r\n\r\n${reason}`);
}

async function readBody(request: IncomingMessage, limit: number): Promise<string | null> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of request) {
    size += (chunk as Buffer).length;
    if (size > limit) return null;
    chunks.push(chunk as Buffer);
  }
  return Buffer.concat(chunks).toString('utf8');
}
