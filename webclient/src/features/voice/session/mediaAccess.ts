import { getRealmMediaCapabilities, getRealmMediaToken } from '../../../api/endpoints/realmFeatures';
import { requestMediaCapabilities, requestMediaToken } from '../../../realtime';
import { useMediaSessionStore, type MediaCapability } from '../../../stores/mediaSessionStore';
import { isContextUsable, parseCapability, parseToken, statusLabelFor, type MediaToken } from './capability';

export const CAPABILITY_FAILED_TEXT = 'Failed to check media server capability.';

/** How the realm is asked: REST first, the realm socket when REST fails. Tests swap these. */
export interface MediaAccessTransport {
  restCapability(serverUrl: string): Promise<unknown>;
  socketCapability(serverUrl: string, context: string): Promise<unknown>;
  restToken(serverUrl: string, body: Record<string, unknown>): Promise<unknown>;
  socketToken(serverUrl: string, body: Record<string, unknown>): Promise<unknown>;
}

const ackAnswer = async (ask: Promise<{ ok: true; answer: unknown } | { ok: false; error: string }>): Promise<unknown> => {
  const result = await ask;
  return result.ok ? result.answer : null;
};

export const liveMediaTransport: MediaAccessTransport = {
  restCapability: (serverUrl) => getRealmMediaCapabilities(serverUrl),
  socketCapability: (serverUrl, context) => ackAnswer(requestMediaCapabilities({ context }, serverUrl)),
  restToken: (serverUrl, body) => getRealmMediaToken(serverUrl, body),
  socketToken: (serverUrl, body) => ackAnswer(requestMediaToken(body, serverUrl)),
};

async function firstAnswer<T>(primary: () => Promise<unknown>, fallback: () => Promise<unknown>, parse: (raw: unknown) => T | null): Promise<T | null> {
  try {
    const parsed = parse(await primary());
    if (parsed) return parsed;
  } catch {
    // REST refused or unreachable: the socket may still answer.
  }
  try {
    return parse(await fallback());
  } catch {
    return null;
  }
}

export type MediaAccessResult = { ok: true; token: MediaToken; capability: MediaCapability } | { ok: false; error: string | null };

/**
 * Capability, then token, for a realm's voice channel or theater. An unusable context fails
 * without a text of its own: the status label already says why.
 */
export async function fetchMediaAccess(
  serverUrl: string,
  context: 'voice' | 'theater',
  channelId: string,
  transport: MediaAccessTransport = liveMediaTransport,
): Promise<MediaAccessResult> {
  const media = useMediaSessionStore.getState();
  const capability = await firstAnswer(
    () => transport.restCapability(serverUrl),
    () => transport.socketCapability(serverUrl, context),
    (raw) => {
      const record = raw as { ok?: unknown } | null;
      // The socket answer is { ok, capability }; a refusal is not a capability.
      if (record && record.ok === false) return null;
      return parseCapability(raw);
    },
  );
  if (!capability) {
    media.patch({ error: CAPABILITY_FAILED_TEXT });
    return { ok: false, error: CAPABILITY_FAILED_TEXT };
  }
  media.setCapability(serverUrl, capability);
  if (!isContextUsable(capability, context)) {
    media.patch({
      statusLabel: statusLabelFor(capability, 'disconnected'),
      privacyLabel: capability.privacy?.label ?? useMediaSessionStore.getState().privacyLabel,
    });
    return { ok: false, error: null };
  }
  const body = { context, channelId };
  const token = await firstAnswer(
    () => transport.restToken(serverUrl, body),
    () => transport.socketToken(serverUrl, body),
    parseToken,
  );
  if (!token) return { ok: false, error: null };
  return { ok: true, token, capability };
}
