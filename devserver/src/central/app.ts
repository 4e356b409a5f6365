import multipart from '@fastify/multipart';
import type { FastifyInstance } from 'fastify';
import { Server as SocketServer } from 'socket.io';
import { isAllowedOrigin } from '../shared/cors.js';
import { createHttpApp } from '../shared/http-app.js';
import { CENTRAL_BODY_LIMITS } from './body-limits.js';
import { accountForToken, CentralContext } from './context.js';
import { registerDeviceRoutes } from './routes/devices.js';
import { registerCentralInviteRoutes } from './routes/invites.js';
import { registerCentralNotificationRoutes } from './routes/notifications.js';
import { registerPasskeyRoutes } from './routes/passkeys.js';
import { PERSONAL_EXPRESSION_MAX_BYTES, registerPersonalExpressionRoutes } from './routes/personal-expressions.js';
import { registerCentralProfileRoutes } from './routes/profile.js';
import { registerServerListRoutes } from './routes/servers.js';
import { registerSessionRoutes } from './routes/session.js';
import { registerUnservedCentralRoutes } from './routes/unserved.js';

export async function buildCentralApp(ctx: CentralContext, allowedOrigins: () => string[]): Promise<{ app: FastifyInstance; io: SocketServer }> {
  const app = await createHttpApp({ logger: ctx.logger, allowedOrigins, bodyLimits: CENTRAL_BODY_LIMITS });
  await app.register(multipart, { limits: { fileSize: PERSONAL_EXPRESSION_MAX_BYTES, files: 1, fields: 5 } });
  registerSessionRoutes(app, ctx);
  registerServerListRoutes(app, ctx);
  registerDeviceRoutes(app, ctx);
  registerPasskeyRoutes(app, ctx, allowedOrigins);
  registerCentralProfileRoutes(app, ctx);
  registerPersonalExpressionRoutes(app, ctx);
  registerCentralInviteRoutes(app, ctx);
  registerCentralNotificationRoutes(app, ctx);
  registerUnservedCentralRoutes(app, ctx);

  const io = new SocketServer(app.server, {
    path: '/socket.io',
    cors: { origin: (origin, callback) => callback(null, isAllowedOrigin(origin, allowedOrigins())), credentials: true },
  });
  io.use((socket, next) => {
    const token = typeof socket.handshake.auth?.token === 'string' ? socket.handshake.auth.token : null;
    if (!token) return next(new Error('No token'));
    const account = accountForToken(ctx, token);
    if (!account) return next(new Error('Invalid token'));
    socket.data.accountId = account.id;
    next();
  });
  io.on('connection', (socket) => {
    socket.join(`account:${socket.data.accountId}`);
    // Direct messages and calls are not served by the devserver; the registration is accepted so clients settle.
    socket.on('dm:register', (_payload: unknown, ack?: unknown) => {
      if (typeof ack === 'function') ack({ ok: true });
    });
    socket.on('call:ping', (_payload: unknown, ack?: unknown) => {
      if (typeof ack === 'function') ack({ ok: true });
    });
  });
  return { app, io };
}
