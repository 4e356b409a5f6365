import type { MediaCapability, RoomConnectionState, StatusLabel } from '../../../stores/mediaSessionStore';

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const strings = (value: unknown): string[] => (Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : []);

/** Reads a capability as a realm sends it, alone or wrapped in { capability }; null when it is not one. */
export function parseCapability(raw: unknown): MediaCapability | null {
  const value = isRecord(raw) && isRecord(raw.capability) ? raw.capability : raw;
  if (!isRecord(value)) return null;
  const privacy = isRecord(value.privacy) && typeof value.privacy.label === 'string' ? { label: value.privacy.label } : null;
  const ingress = isRecord(value.ingress)
    ? { whip: value.ingress.whip === true, maxHeight: typeof value.ingress.maxHeight === 'number' && Number.isFinite(value.ingress.maxHeight) ? value.ingress.maxHeight : null }
    : null;
  return {
    enabled: value.enabled === true,
    configured: value.configured === true,
    contexts: strings(value.contexts),
    liveKitFallbackContexts: strings(value.liveKitFallbackContexts),
    publicUrl: typeof value.publicUrl === 'string' ? value.publicUrl : null,
    privacy,
    ingress,
  };
}

/** A context may be used when listed and either the server is enabled or that context has the fallback. */
export function isContextUsable(capability: MediaCapability, context: string): boolean {
  return capability.contexts.includes(context) && (capability.enabled || capability.liveKitFallbackContexts.includes(context));
}

const ROOM_LABELS: Record<RoomConnectionState, StatusLabel> = {
  connected: 'Connected',
  connecting: 'Connecting',
  reconnecting: 'Reconnecting',
  disconnected: 'Disconnected',
};

/** What the voice bar says about the media connection. */
export function statusLabelFor(capability: MediaCapability | null | undefined, roomState: RoomConnectionState): StatusLabel {
  if (capability && !capability.enabled && capability.liveKitFallbackContexts.length === 0) return 'No media server';
  return ROOM_LABELS[roomState];
}

export interface MediaToken {
  token: string;
  url: string;
  roomName: string | null;
  identity: string | null;
  privacyLabel: string | null;
}

/** A token is usable only with ok, token and url all present. */
export function parseToken(raw: unknown): MediaToken | null {
  if (!isRecord(raw) || raw.ok !== true || typeof raw.token !== 'string' || raw.token === '' || typeof raw.url !== 'string' || raw.url === '') return null;
  return {
    token: raw.token,
    url: raw.url,
    roomName: typeof raw.roomName === 'string' ? raw.roomName : null,
    identity: typeof raw.identity === 'string' ? raw.identity : null,
    privacyLabel: isRecord(raw.privacy) && typeof raw.privacy.label === 'string' ? raw.privacy.label : null,
  };
}
