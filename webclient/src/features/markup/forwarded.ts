// A forwarded media item: a message whose whole text is one small JSON object.
export const FORWARD_KEY = '__wrenhold_fwd__';

export interface ForwardedMedia {
  realmName: string | null;
  atSeconds: number | null;
  url: string;
}

export function parseForwarded(text: string): ForwardedMedia | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith('{') || !trimmed.includes(FORWARD_KEY)) return null;
  let value: unknown;
  try {
    value = JSON.parse(trimmed);
  } catch {
    return null;
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const inner = (value as Record<string, unknown>)[FORWARD_KEY];
  if (!inner || typeof inner !== 'object' || Array.isArray(inner)) return null;
  const { s, t, u } = inner as Record<string, unknown>;
  if (typeof u !== 'string' || !/^https?:\/\//i.test(u)) return null;
  try {
    new URL(u);
  } catch {
    return null;
  }
  return {
    realmName: typeof s === 'string' && s.trim() !== '' ? s : null,
    atSeconds: typeof t === 'number' && Number.isFinite(t) ? t : null,
    url: u,
  };
}

/** Whether the forwarded address is drawn as an image rather than a link. */
export function forwardedIsImage(url: string): boolean {
  const path = url.split(/[?#]/)[0].toLowerCase();
  return /\.(png|jpe?g|gif|webp|apng)$/.test(path) || url.toLowerCase().includes('image/');
}
