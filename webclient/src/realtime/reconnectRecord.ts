import { LOCAL_KEYS } from '../storage/keys';
import { readItem, removeItem, writeItem } from '../storage/webStorage';
import { isFiniteNumber, isId, isRecord, isString } from './payload';

/** The voice channel or theater to rejoin after a reload or a lost connection. */
export interface ReconnectRecord {
  kind: 'voice' | 'theater';
  serverUrl: string;
  channelId: string;
  channelName: string;
  userId: string;
  /** Milliseconds since 1970. */
  savedAt: number;
}

export const RECONNECT_RECORD_MAX_AGE_MS = 900_000;

function parseJson(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

function parseRecord(value: unknown): ReconnectRecord | null {
  if (!isRecord(value)) return null;
  const { kind, serverUrl, channelId, channelName, userId, savedAt } = value;
  if (kind !== 'voice' && kind !== 'theater') return null;
  if (!isString(serverUrl) || serverUrl === '' || !isId(channelId) || !isString(channelName) || !isId(userId) || !isFiniteNumber(savedAt)) return null;
  return { kind, serverUrl, channelId: String(channelId), channelName, userId: String(userId), savedAt };
}

export function saveReconnectRecord(record: Omit<ReconnectRecord, 'savedAt'>, nowMs: number = Date.now()): void {
  writeItem('local', LOCAL_KEYS.realtimeReconnect, JSON.stringify({ ...record, savedAt: nowMs }));
}

export function clearReconnectRecord(): void {
  removeItem('local', LOCAL_KEYS.realtimeReconnect);
}

/**
 * The stored record when it belongs to this realm and user. A record of the wrong shape, or
 * older than 15 minutes, is deleted on the way; one of another realm or user is left alone.
 */
export function readReconnectRecord(serverUrl: string, userId: string | number, nowMs: number = Date.now()): ReconnectRecord | null {
  const raw = readItem('local', LOCAL_KEYS.realtimeReconnect);
  if (raw == null) return null;
  const record = parseRecord(parseJson(raw));
  if (!record || nowMs - record.savedAt > RECONNECT_RECORD_MAX_AGE_MS) {
    clearReconnectRecord();
    return null;
  }
  if (record.serverUrl !== serverUrl || record.userId !== String(userId)) return null;
  return record;
}
