// Update channel ids: lower-cased, a letter or digit followed by up to 63 letters,
// digits, ".", "_" or "-".
const CHANNEL_ID_PATTERN = /^[a-z0-9][a-z0-9._-]{0,63}$/;

export function normalizeUpdateChannelId(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const id = value.trim().toLowerCase();
  return CHANNEL_ID_PATTERN.test(id) ? id : null;
}
