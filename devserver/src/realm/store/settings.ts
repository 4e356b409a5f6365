import type { Db } from '../../shared/store/database.js';

export interface RealmSettings {
  name: string;
  description: string;
  mode: 'mixed' | 'decentral_only' | 'central_only';
  registrationOpen: boolean;
  mentionAlias: string;
  serverIcon: string | null;
  serverBanner: string | null;
  mediaMaxMb: number;
  avatarMaxMb: number;
  maxPins: number;
  welcomeBoardEnabled: boolean;
  theaterUploadMaxMb: number;
  theaterUploadHardMaxMb: number;
  maxEmotes: number;
  maxAnimatedEmotes: number;
  maxStickers: number;
  maxAnimatedStickers: number;
  mediaRemoveLimits: boolean;
  bannedWords: string[];
  defaultSlowmode: number;
  timeoutDefaults: Record<string, unknown>;
  auditRetentionDays: number | null;
  welcomeBoardBg: string | null;
  rulesMode: 'structured' | 'markdown';
  rulesMarkdown: string;
  rules: { id: string; content: string; position: number }[];
}

export const DEFAULT_SETTINGS: RealmSettings = {
  name: 'Wrenhold Realm',
  description: '',
  mode: 'mixed',
  registrationOpen: true,
  mentionAlias: '@everyone',
  serverIcon: null,
  serverBanner: null,
  mediaMaxMb: 50,
  avatarMaxMb: 10,
  maxPins: 300,
  welcomeBoardEnabled: false,
  theaterUploadMaxMb: 2048,
  theaterUploadHardMaxMb: 10240,
  maxEmotes: 100,
  maxAnimatedEmotes: 50,
  maxStickers: 100,
  maxAnimatedStickers: 50,
  mediaRemoveLimits: false,
  bannedWords: [],
  defaultSlowmode: 0,
  timeoutDefaults: {},
  auditRetentionDays: null,
  welcomeBoardBg: null,
  rulesMode: 'structured',
  rulesMarkdown: '',
  rules: [],
};

export function readSettings(db: Db): RealmSettings {
  const rows = db.prepare('SELECT key, value FROM settings').all() as { key: string; value: string }[];
  const stored: Record<string, unknown> = {};
  for (const row of rows) {
    try {
      stored[row.key] = JSON.parse(row.value);
    } catch {
      // A damaged value falls back to its default rather than taking the realm down.
    }
  }
  const result: Record<string, unknown> = { ...DEFAULT_SETTINGS };
  for (const key of Object.keys(DEFAULT_SETTINGS)) {
    if (key in stored) result[key] = stored[key];
  }
  return result as unknown as RealmSettings;
}

export function writeSettings(db: Db, partial: Partial<RealmSettings>): void {
  const upsert = db.prepare('INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value');
  db.transaction(() => {
    for (const [key, value] of Object.entries(partial)) {
      if (value !== undefined && key in DEFAULT_SETTINGS) upsert.run(key, JSON.stringify(value));
    }
  })();
}
