// Guards for socket payloads. A payload from a realm is untrusted input: handlers read it
// only through these, and drop what does not fit instead of letting it reach a store.

export type Id = string | number;
export type PayloadRecord = Record<string, unknown>;

export const isRecord = (value: unknown): value is PayloadRecord => typeof value === 'object' && value !== null && !Array.isArray(value);

/** A usable id: a non-empty string or a finite number. */
export const isId = (value: unknown): value is Id =>
  (typeof value === 'string' && value.trim() !== '') || (typeof value === 'number' && Number.isFinite(value));

/** Ids compare by their text, since realms may send numbers where the client holds strings. */
export const idKey = (id: Id): string => String(id);
export const sameId = (a: unknown, b: unknown): boolean => isId(a) && isId(b) && idKey(a) === idKey(b);

export const optionalId = (value: unknown): Id | null | undefined => (value == null ? null : isId(value) ? value : undefined);

export const isString = (value: unknown): value is string => typeof value === 'string';
export const isBoolean = (value: unknown): value is boolean => typeof value === 'boolean';
export const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

export type DebugLog = (message: string, detail?: unknown) => void;

/** Malformed payloads are reported at debug level only: a misbehaving realm must not flood the console. */
export const defaultDebugLog: DebugLog = (message, detail) => console.debug(`[realtime] ${message}`, detail);
