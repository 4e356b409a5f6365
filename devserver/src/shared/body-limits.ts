import type { FastifyInstance, FastifyRequest } from 'fastify';

export const MB = 1024 * 1024;

/** A request body on a route named in no table: far above any form or message the client sends. */
export const DEFAULT_BODY_LIMIT_BYTES = 1 * MB;

/** Realm settings, in MB, that bound one uploaded file on the routes that name them. */
export type RealmFileSetting = 'mediaMaxMb' | 'avatarMaxMb' | 'theaterUploadMaxMb';

/** What one uploaded file may weigh: a fixed size, or whatever the realm's owner has set. */
export type FileLimit = { bytes: number } | { realmSetting: RealmFileSetting };

/**
 * One route's size limits. Routes a service does not serve yet keep their entry, so the route takes
 * its limit the moment it is registered rather than the global one.
 */
export interface RouteBodyLimit {
  method: 'POST' | 'PUT' | 'PATCH';
  url: string;
  /** The whole request body as read before the handler (JSON); the default when absent. */
  bodyBytes?: number;
  /** Each file of a multipart upload, read by the handler as a stream. */
  file?: FileLimit;
}

interface LimitConfig {
  bodyLimitEntry?: RouteBodyLimit;
}

/**
 * Gives every route registered after this call its entry of `table`: the body limit Fastify enforces
 * (413 before the handler runs) and the file limit the handler reads with `routeFileLimit`.
 */
export function applyBodyLimits(app: FastifyInstance, table: readonly RouteBodyLimit[]): void {
  const byRoute = new Map(table.map((entry) => [`${entry.method} ${entry.url}`, entry]));
  app.addHook('onRoute', (route) => {
    const methods = Array.isArray(route.method) ? route.method : [route.method];
    const entry = methods.map((method) => byRoute.get(`${method} ${route.url}`)).find((found) => found !== undefined);
    if (!entry) return;
    if (entry.bodyBytes !== undefined) route.bodyLimit = entry.bodyBytes;
    route.config = { ...(route.config as object | undefined), bodyLimitEntry: entry } as typeof route.config;
  });
}

/** The file limit of the route `request` came in on, or null when its table names none. */
export function routeFileLimit(request: FastifyRequest): FileLimit | null {
  return (request.routeOptions.config as LimitConfig | undefined)?.bodyLimitEntry?.file ?? null;
}
