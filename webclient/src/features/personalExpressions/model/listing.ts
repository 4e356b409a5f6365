// What the personal-expression listing says, read leniently: older and newer service builds
// name the animated lists and the counters differently.

export interface PersonalExpression {
  id: string;
  name: string;
  url: string | null;
}

export interface PersonalListing {
  emotes: PersonalExpression[];
  stickers: PersonalExpression[];
  counts: { emotes: number; stickers: number };
  limits: { emotes: number; stickers: number };
}

export const DEFAULT_LIMIT = 10;

type Body = Record<string, unknown>;

const asBody = (value: unknown): Body => (value && typeof value === 'object' && !Array.isArray(value) ? (value as Body) : {});
const count = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? Math.floor(value) : null);

function entries(value: unknown, base: string | null): PersonalExpression[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((raw) => {
    const entry = asBody(raw);
    const id = typeof entry.id === 'string' || typeof entry.id === 'number' ? String(entry.id) : null;
    if (id === null || typeof entry.name !== 'string') return [];
    return [{ id, name: entry.name, url: address(entry, base) }];
  });
}

function address(entry: Body, base: string | null): string | null {
  const absolute = typeof entry.absolute_url === 'string' && /^https?:\/\//i.test(entry.absolute_url) ? entry.absolute_url : null;
  if (absolute) return absolute;
  if (typeof entry.file_url !== 'string' || !base) return null;
  try {
    const url = new URL(entry.file_url, `${base}/`);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** The listing with its fallbacks: counts from the lists when not given, limits of 10 (at least 1). */
export function readListing(raw: unknown, base: string | null): PersonalListing {
  const body = asBody(raw);
  const counts = asBody(body.counts);
  const limits = asBody(body.limits);
  const emotes = [...entries(body.emotes, base), ...entries(body['anim-emotes'] ?? body.animEmotes, base)];
  const stickers = [...entries(body.stickers, base), ...entries(body['anim-stickers'] ?? body.animStickers, base)];
  const limit = (...values: unknown[]) => Math.max(1, values.map(count).find((value) => value !== null) ?? DEFAULT_LIMIT);
  return {
    emotes,
    stickers,
    counts: {
      emotes: count(counts.emotes) ?? count(counts.animatedEmotes) ?? count(body.animatedEmotes) ?? emotes.length,
      stickers: count(counts.stickers) ?? count(counts.animatedStickers) ?? count(body.animatedStickers) ?? stickers.length,
    },
    limits: { emotes: limit(limits.emotes, body.emoteLimit), stickers: limit(limits.stickers, body.stickerLimit) },
  };
}

export const EMPTY_LISTING: PersonalListing = {
  emotes: [],
  stickers: [],
  counts: { emotes: 0, stickers: 0 },
  limits: { emotes: DEFAULT_LIMIT, stickers: DEFAULT_LIMIT },
};
