// Expression manifests, fetched once per origin (and per origin and account for personal
// ones) for the page's lifetime. Failures are kept too, so nothing is asked twice; a
// request in flight is shared by everybody who asks meanwhile.
import { plainHttp } from '../../api/httpClient';
import { AUTH_BASE } from '../../config/authBase';
import { mayFetch } from './fetchPolicy';
import { manifestToMap, type ExpressionMap } from './manifestAddresses';
import { httpOrigin } from './normaliseEmoteCodes';

const MANIFEST_TIMEOUT_MS = 15_000;

const settled = new Map<string, ExpressionMap | null>();
const inFlight = new Map<string, Promise<ExpressionMap | null>>();
const listeners = new Set<() => void>();
let version = 0;

export const realmManifestKey = (origin: string) => `realm ${origin}`;
export const personalManifestKey = (userId: string) => `personal ${httpOrigin(AUTH_BASE) ?? AUTH_BASE} ${userId}`;

function load(key: string, origin: string, address: string): Promise<ExpressionMap | null> {
  const done = settled.get(key);
  if (done !== undefined) return Promise.resolve(done);
  const running = inFlight.get(key);
  if (running) return running;
  const request = (mayFetch(address) ? plainHttp.get(address, { timeout: MANIFEST_TIMEOUT_MS, withCredentials: false }) : Promise.reject(new Error('refused')))
    .then((response) => manifestToMap(response.data, origin))
    .catch(() => null)
    .then((map) => {
      settled.set(key, map);
      inFlight.delete(key);
      version += 1;
      listeners.forEach((listener) => listener());
      return map;
    });
  inFlight.set(key, request);
  return request;
}

/** The manifest of the realm server at `origin`; null when it could not be had. */
export function loadRealmManifest(address: string): Promise<ExpressionMap | null> {
  const origin = httpOrigin(address);
  if (!origin) return Promise.resolve(null);
  return load(realmManifestKey(origin), origin, `${origin}/api/expressions/manifest`);
}

/** The personal expressions of a central account. */
export function loadPersonalManifest(userId: string): Promise<ExpressionMap | null> {
  const origin = httpOrigin(AUTH_BASE);
  if (!origin) return Promise.resolve(null);
  return load(personalManifestKey(userId), origin, `${origin}/api/profile/${encodeURIComponent(userId)}/personal-expressions/manifest`);
}

/** A settled manifest: the map, null for a failure, undefined while not yet known. */
export function peekManifest(key: string): ExpressionMap | null | undefined {
  return settled.get(key);
}

export function subscribeManifests(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export const manifestsVersion = () => version;

export function resetManifestsForTest(): void {
  settled.clear();
  inFlight.clear();
  version = 0;
}
