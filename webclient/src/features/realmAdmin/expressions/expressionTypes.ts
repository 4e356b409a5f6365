export type ExpressionType = 'emotes' | 'anim-emotes' | 'stickers' | 'anim-stickers';

export type ExpressionLimitKey = 'maxEmotes' | 'maxAnimatedEmotes' | 'maxStickers' | 'maxAnimatedStickers';

/** The four kinds in the order they are listed, each with the realm limit it counts against. */
export const EXPRESSION_TYPES: readonly { type: ExpressionType; limitKey: ExpressionLimitKey; fallbackLimit: number }[] = [
  { type: 'emotes', limitKey: 'maxEmotes', fallbackLimit: 100 },
  { type: 'anim-emotes', limitKey: 'maxAnimatedEmotes', fallbackLimit: 50 },
  { type: 'stickers', limitKey: 'maxStickers', fallbackLimit: 100 },
  { type: 'anim-stickers', limitKey: 'maxAnimatedStickers', fallbackLimit: 50 },
];

export const isEmoteType = (type: ExpressionType): boolean => type === 'emotes' || type === 'anim-emotes';

export type ExpressionLimits = Record<ExpressionLimitKey, number>;

/** The realm's limits; one it leaves out (or sends as something other than a count) takes its default. */
export function readLimits(data: unknown): ExpressionLimits {
  const given = data && typeof data === 'object' ? (data as Record<string, unknown>) : {};
  const limits = {} as ExpressionLimits;
  for (const { limitKey, fallbackLimit } of EXPRESSION_TYPES) {
    const value = given[limitKey];
    limits[limitKey] = typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : fallbackLimit;
  }
  return limits;
}

/** One of the realm's expressions, as GET /api/expressions lists it. */
export interface Expression {
  id: number | string;
  type: string;
  name: string;
  file_url?: string | null;
  absolute_url?: string | null;
}

const hasScheme = (address: string) => /^[a-z][a-z0-9+.-]*:/i.test(address);

/**
 * Where the image is: the realm's absolute address when it gave one; the file address when
 * that is already absolute or there is no realm address to put before it; else the two joined.
 */
export function expressionImageUrl(expression: Pick<Expression, 'file_url' | 'absolute_url'>, serverUrl: string | null | undefined): string {
  if (expression.absolute_url) return expression.absolute_url;
  const file = expression.file_url ?? '';
  if (hasScheme(file) || !serverUrl) return file;
  const base = serverUrl.replace(/\/+$/, '');
  return file.startsWith('/') ? `${base}${file}` : `${base}/${file}`;
}
