import type { Server as SocketServer } from 'socket.io';
import type { Db } from '../shared/store/database.js';
import type { FailureLimiter } from '../shared/failure-limiter.js';
import type { Logger } from '../shared/log.js';
import type { TokenSigner } from '../shared/tokens.js';
import type { RealmIdentity } from './identity.js';

export interface RealmContext {
  db: Db;
  signer: TokenSigner;
  logger: Logger;
  loginFailures: FailureLimiter;
  uploadsDir: string;
  identity: RealmIdentity;
  centralUrl: () => string;
  publicUrl: () => string;
  /** Set once the socket server is attached; REST routes use it to broadcast changes. */
  io: SocketServer | null;
}
