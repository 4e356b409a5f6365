/** The volume every user has unless the listener chose another; it is never stored. */
export const DEFAULT_VOLUME = 50;
export const MAX_VOLUME = 300;
/** More users than anyone sets a volume for; the rest of a larger map is dropped. */
export const MAX_VOLUME_ENTRIES = 5000;
const MAX_KEY_LENGTH = 64;

export type VolumeMap = Record<string, number>;

function volumeOf(value: unknown): number | null {
  const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  if (!Number.isFinite(number)) return null;
  return Math.min(MAX_VOLUME, Math.max(0, Math.round(number)));
}

/**
 * The map as it is stored: user id keys (trimmed, not empty), whole percentages 0 to 300, no
 * entry at the default, at most MAX_VOLUME_ENTRIES entries. The client normalises the same way;
 * the server does it again because any client may send anything.
 */
export function normaliseVolumes(input: Record<string, unknown>): VolumeMap {
  const result = new Map<string, number>();
  for (const [rawKey, value] of Object.entries(input)) {
    if (result.size >= MAX_VOLUME_ENTRIES) break;
    const key = rawKey.trim();
    const volume = volumeOf(value);
    if (!key || key.length > MAX_KEY_LENGTH || volume === null || volume === DEFAULT_VOLUME) continue;
    result.set(key, volume);
  }
  return Object.fromEntries(result);
}

/** A stored map read back; text that no longer parses counts as no map. */
export function parseStoredVolumes(text: string | undefined): VolumeMap {
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? normaliseVolumes(value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}
