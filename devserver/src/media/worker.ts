import { parentPort, workerData } from 'node:worker_threads';
import { startMediaServer } from './media-server.js';
import type { MediaServerOptions } from './options.js';
import type { MediaReply, MediaRequest } from './worker-messages.js';

/**
 * Runs the media server on a thread of its own, so packet forwarding never waits behind the
 * realm's database work. The main thread talks to it only through messages.
 */
const port = parentPort;
if (!port) throw new Error('the media server runs as a worker thread');

const send = (message: MediaReply) => port.postMessage(message);

// A peer connection that fails late (a closed transport, a lost DTLS handshake) rejects inside the
// WebRTC library; it concerns that one connection, which its state change already ends.
process.on('unhandledRejection', (reason) => process.stderr.write(`[media] warn: ${(reason as Error)?.message ?? String(reason)}\n`));

startMediaServer(workerData as MediaServerOptions)
  .then((server) => {
    send({ type: 'ready', url: server.url });
    port.on('message', (request: MediaRequest) => {
      if (request.type === 'release-ingress') {
        // A released stream key is spent: it may not publish again, even before it expires.
        server.revocations.add({ identities: [], grantIds: [request.ingressId] });
        server.whip
          .removeIngress(request.ingressId)
          .then((deleted) => send({ type: 'released', requestId: request.requestId, deleted }))
          .catch(() => send({ type: 'released', requestId: request.requestId, deleted: false }));
      } else if (request.type === 'revoke') {
        server
          .revoke({ identities: request.identities, grantIds: request.grantIds })
          .catch((error) => process.stderr.write(`[media] warn: ending revoked sessions failed: ${(error as Error).message}\n`))
          .finally(() => send({ type: 'revoked', requestId: request.requestId }));
      } else if (request.type === 'end-departed') {
        server
          .endDeparted({ room: request.room, identity: request.identity, leftAt: request.leftAt })
          .then((ended) => send({ type: 'departed', requestId: request.requestId, ended }))
          .catch((error) => {
            process.stderr.write(`[media] warn: ending a departed session failed: ${(error as Error).message}\n`);
            send({ type: 'departed', requestId: request.requestId, ended: false });
          });
      } else if (request.type === 'stop') {
        server.close().finally(() => send({ type: 'stopped' }));
      }
    });
  })
  .catch((error) => send({ type: 'failed', message: (error as Error).message }));
