import { Worker } from 'node:worker_threads';
import type { MediaServerOptions } from './options.js';
import type { MediaReply, MediaRequest } from './worker-messages.js';

/** The running media server as the realm sees it. */
export interface MediaServerHandle {
  /** http://127.0.0.1:<port>; clients connect to its ws:// form. */
  url: string;
  secret: string;
  releaseIngress(ingressId: string): Promise<boolean>;
  /** Takes back every grant of these identities issued until now and these stream keys, and ends their sessions. */
  revoke(identities: string[], grantIds: string[]): Promise<void>;
  /** The identity left the room at `leftAt` (ms): grants for that room made before stop working and their session ends. */
  endDeparted(room: string, identity: string, leftAt: number): Promise<boolean>;
  close(): Promise<void>;
}

const START_DEADLINE_MS = 15_000;
const STOP_DEADLINE_MS = 5_000;

export async function launchMediaServer(options: MediaServerOptions): Promise<MediaServerHandle> {
  const worker = new Worker(new URL('./worker.js', import.meta.url), { workerData: options });
  const waiting = new Map<number, (deleted: boolean) => void>();
  const revoking = new Map<number, () => void>();
  const departing = new Map<number, (ended: boolean) => void>();
  let nextRequestId = 1;
  let stopped: (() => void) | null = null;

  const url = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the media server did not start in time')), START_DEADLINE_MS);
    worker.on('message', (message: MediaReply) => {
      if (message.type === 'ready') {
        clearTimeout(timer);
        resolve(message.url);
      } else if (message.type === 'failed') {
        clearTimeout(timer);
        reject(new Error(`the media server failed to start: ${message.message}`));
      } else if (message.type === 'released') {
        waiting.get(message.requestId)?.(message.deleted);
        waiting.delete(message.requestId);
      } else if (message.type === 'revoked') {
        revoking.get(message.requestId)?.();
        revoking.delete(message.requestId);
      } else if (message.type === 'departed') {
        departing.get(message.requestId)?.(message.ended);
        departing.delete(message.requestId);
      } else if (message.type === 'stopped') {
        stopped?.();
      }
    });
    worker.once('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });

  // After the start a failing media server is reported, and the rest of the local server goes on.
  worker.on('error', (error) => process.stderr.write(`[media] error: the media server stopped: ${error.message}\n`));
  const post = (request: MediaRequest) => worker.postMessage(request);
  return {
    url,
    secret: options.secret,
    releaseIngress(ingressId) {
      const requestId = nextRequestId++;
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          waiting.delete(requestId);
          resolve(false);
        }, STOP_DEADLINE_MS);
        waiting.set(requestId, (deleted) => {
          clearTimeout(timer);
          resolve(deleted);
        });
        post({ type: 'release-ingress', requestId, ingressId });
      });
    },
    revoke(identities, grantIds) {
      const requestId = nextRequestId++;
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          revoking.delete(requestId);
          resolve();
        }, STOP_DEADLINE_MS);
        revoking.set(requestId, () => {
          clearTimeout(timer);
          resolve();
        });
        post({ type: 'revoke', requestId, identities, grantIds });
      });
    },
    endDeparted(room, identity, leftAt) {
      const requestId = nextRequestId++;
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          departing.delete(requestId);
          resolve(false);
        }, STOP_DEADLINE_MS);
        departing.set(requestId, (ended) => {
          clearTimeout(timer);
          resolve(ended);
        });
        post({ type: 'end-departed', requestId, room, identity, leftAt });
      });
    },
    async close() {
      await new Promise<void>((resolve) => {
        const timer = setTimeout(resolve, STOP_DEADLINE_MS);
        stopped = () => {
          clearTimeout(timer);
          resolve();
        };
        post({ type: 'stop' });
      });
      await worker.terminate();
    },
  };
}
