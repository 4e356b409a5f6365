import cors from '@fastify/cors';
import Fastify, { FastifyError, FastifyInstance, FastifyReply } from 'fastify';
import { ZodError } from 'zod';
import { applyBodyLimits, DEFAULT_BODY_LIMIT_BYTES, RouteBodyLimit } from './body-limits.js';
import { CLIENT_READABLE_HEADERS, CLIENT_REQUEST_HEADERS, isAllowedOrigin } from './cors.js';
import { HttpError } from './http-error.js';
import { limitJsonNesting } from './json-nesting.js';
import { Logger, pathOnly } from './log.js';
import { describeIssues } from './validate.js';
import { RECOMMENDED_CLIENT_VERSION } from './version.js';

export interface HttpAppOptions {
  logger: Logger;
  /** Looked up per request because the origins are known only once both servers listen. */
  allowedOrigins: () => string[];
  /** Routes whose bodies may be larger (or smaller) than the default; see body-limits.ts. */
  bodyLimits?: readonly RouteBodyLimit[];
}

/** A Fastify instance with the error shape, CORS, version header and request log both services share. */
export async function createHttpApp(options: HttpAppOptions): Promise<FastifyInstance> {
  const app = Fastify({
    logger: false,
    bodyLimit: DEFAULT_BODY_LIMIT_BYTES,
    // The router's own refusals (a malformed percent-escape in the path) in the shape of every other error.
    frameworkErrors: (error, _request, reply) => {
      (reply as FastifyReply).status(400).send({ error: 'Malformed request address', code: error.code });
    },
  });
  limitJsonNesting(app);
  // Before any route is registered: the hook hands each route its entry as it is added.
  applyBodyLimits(app, options.bodyLimits ?? []);

  await app.register(cors, {
    origin: (origin, callback) => callback(null, isAllowedOrigin(origin, options.allowedOrigins())),
    credentials: true,
    methods: ['GET', 'HEAD', 'POST', 'PUT', 'PATCH', 'DELETE'],
    allowedHeaders: CLIENT_REQUEST_HEADERS,
    exposedHeaders: CLIENT_READABLE_HEADERS,
  });

  app.addHook('onSend', async (_request, reply, payload) => {
    reply.header('x-app-version', RECOMMENDED_CLIENT_VERSION);
    return payload;
  });

  app.addHook('onResponse', async (request, reply) => {
    options.logger.info(`${request.method} ${pathOnly(request.url)} ${reply.statusCode} ${Math.round(reply.elapsedTime)}ms`);
  });

  app.setErrorHandler((error: FastifyError | HttpError | ZodError | Error, _request, reply) => {
    if (error instanceof HttpError) {
      // A refusal that names its wait (rate limits, slow mode) says it the standard way too.
      if (typeof error.extra?.retryAfter === 'number') reply.header('retry-after', String(error.extra.retryAfter));
      return reply.status(error.statusCode).send({ error: error.message, ...(error.code ? { code: error.code } : {}), ...error.extra });
    }
    if (error instanceof ZodError) {
      return reply.status(400).send({ error: `Invalid request: ${describeIssues(error)}`, code: 'VALIDATION_FAILED' });
    }
    const status = (error as FastifyError).statusCode;
    if (typeof status === 'number' && status >= 400 && status < 500) {
      // Fastify's own refusals: unparsable JSON, unsupported content type, body too large.
      return reply.status(status).send({ error: error.message, code: (error as FastifyError).code });
    }
    options.logger.error(`unhandled error: ${error.name}: ${error.message}`);
    return reply.status(500).send({ error: 'Internal server error' });
  });

  app.setNotFoundHandler((_request, reply) => reply.status(404).send({ error: 'Not found' }));
  return app;
}
