import { randomBytes } from 'node:crypto';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { FastifyInstance } from 'fastify';
import type { Server as SocketServer } from 'socket.io';
import { buildCentralApp } from './central/app.js';
import type { CentralContext } from './central/context.js';
import { FailureLimiter } from './shared/failure-limiter.js';
import { centralMigrations } from './central/store/schema.js';
import type { DevServerConfig } from './config.js';
import { buildRealmApp } from './realm/app.js';
import { announceInvite } from './realm/central-invites.js';
import { liveInvites } from './realm/store/invites.js';
import type { RealmContext } from './realm/context.js';
import { loadRealmIdentity } from './realm/identity.js';
import { realmMigrations } from './realm/store/schema.js';
import { isFreshRealm, seedRealm, SeedResult } from './realm/store/seed.js';
import { allowedOrigins } from './shared/cors.js';
import { openDatabase } from './shared/store/database.js';
import { nowSeconds } from './shared/clock.js';
import { createLogger } from './shared/log.js';
import { loadOrCreateSecretFile } from './shared/secret-files.js';
import { createTokenSigner } from './shared/tokens.js';
import { launchMediaServer } from './media/launcher.js';
import { departureTimeoutFromEnv, mediaLimitsFromEnv } from './media/options.js';

export interface RunningDevServer {
  centralUrl: string;
  realmUrl: string;
  mediaUrl: string;
  dataDir: string;
  /** One-time values of a first start; null on later starts. */
  firstStart: SeedResult | null;
  close(): Promise<void>;
}

const newSecret = () => randomBytes(48).toString('base64url');

export async function startDevServer(config: DevServerConfig): Promise<RunningDevServer> {
  mkdirSync(config.dataDir, { recursive: true, mode: 0o700 });
  mkdirSync(join(config.dataDir, 'uploads'), { recursive: true, mode: 0o700 });
  let centralUrl = '';
  let realmUrl = '';
  const origins = () => allowedOrigins([centralUrl, realmUrl].filter(Boolean));

  const central: CentralContext = {
    db: openDatabase(join(config.dataDir, 'central.sqlite'), centralMigrations),
    secret: loadOrCreateSecretFile(join(config.dataDir, 'central-secret'), newSecret).value,
    signer: null as never,
    logger: createLogger('central', config.quiet),
    loginFailures: new FailureLimiter(),
    publicUrl: () => centralUrl,
  };
  central.signer = createTokenSigner(central.secret, 'wrenhold-central');

  const realm: RealmContext = {
    db: openDatabase(join(config.dataDir, 'realm.sqlite'), realmMigrations),
    signer: createTokenSigner(loadOrCreateSecretFile(join(config.dataDir, 'realm-secret'), newSecret).value, 'wrenhold-realm'),
    logger: createLogger('realm', config.quiet),
    loginFailures: new FailureLimiter(10),
    uploadsDir: join(config.dataDir, 'uploads'),
    identity: loadRealmIdentity(config.dataDir),
    centralUrl: () => centralUrl,
    publicUrl: () => realmUrl,
    io: null,
  };
  const firstStart = isFreshRealm(realm.db) ? await seedRealm(realm.db, config.seedAdmin) : null;

  const media = await launchMediaServer({
    host: config.host,
    port: config.mediaPort,
    secret: loadOrCreateSecretFile(join(config.dataDir, 'media-secret'), newSecret).value,
    limits: mediaLimitsFromEnv(process.env),
    departureTimeoutMs: departureTimeoutFromEnv(process.env),
    quiet: config.quiet,
  });
  const centralApp = await buildCentralApp(central, origins);
  const realmApp = await buildRealmApp(realm, origins, media);
  centralUrl = await listen(centralApp.app, config.host, config.centralPort);
  realmUrl = await listen(realmApp.app, config.host, config.realmPort);

  // Ports may differ from the last run, so the central service learns the realm's invites afresh.
  for (const invite of liveInvites(realm.db, nowSeconds())) await announceInvite(realm, invite, 'invite:publish');

  return {
    centralUrl,
    realmUrl,
    mediaUrl: media.url,
    dataDir: config.dataDir,
    firstStart,
    async close() {
      await closeApp(realmApp);
      await closeApp(centralApp);
      await media.close();
      realm.db.close();
      central.db.close();
    },
  };
}

async function listen(app: FastifyInstance, host: string, port: number): Promise<string> {
  await app.listen({ host, port });
  const address = app.server.address();
  if (!address || typeof address === 'string') throw new Error('server did not bind a TCP port');
  return `http://${host}:${address.port}`;
}

async function closeApp({ app, io }: { app: FastifyInstance; io: SocketServer }): Promise<void> {
  io.disconnectSockets(true);
  await new Promise<void>((resolve) => io.close(() => resolve()));
  await app.close().catch(() => undefined);
}
