// The realm's roles, channels and emotes as the editor offers them for answers.

export interface RoleChoice {
  id: string | number;
  name: string;
  color: string | null;
}

export interface ChannelChoice {
  id: string | number;
  name: string;
}

export interface EmoteChoice {
  name: string;
  url: string;
}

type Json = Record<string, unknown>;
const records = (value: unknown): Json[] => (Array.isArray(value) ? value.filter((entry): entry is Json => typeof entry === 'object' && entry !== null) : []);
const isId = (value: unknown): value is string | number => typeof value === 'number' || (typeof value === 'string' && value !== '');

/** Answers cannot hand out the default role: every member holds it already. */
export function roleChoices(value: unknown): RoleChoice[] {
  return records(value)
    .filter((role) => isId(role.id) && typeof role.name === 'string' && role.is_default !== true && role.is_default !== 1 && role.name !== '@everyone')
    .map((role) => ({ id: role.id as string | number, name: role.name as string, color: typeof role.color === 'string' ? role.color : null }));
}

/** Only text channels can be revealed: "basic" and "announcement". */
export function channelChoices(value: unknown): ChannelChoice[] {
  return records(value)
    .filter((channel) => isId(channel.id) && typeof channel.name === 'string' && (channel.type === 'basic' || channel.type === 'announcement'))
    .map((channel) => ({ id: channel.id as string | number, name: channel.name as string }));
}

export const SERVER_EMOTES_SHOWN = 72;

/** The first emotes of the realm's manifest, still ones and animated ones alike. */
export function emoteChoices(manifest: unknown, serverUrl: string): EmoteChoice[] {
  const body = typeof manifest === 'object' && manifest !== null ? (manifest as Json) : {};
  const entries = [...records(body.emotes), ...records(body['anim-emotes'])];
  const base = serverUrl.replace(/\/+$/, '');
  const choices: EmoteChoice[] = [];
  for (const entry of entries) {
    if (typeof entry.name !== 'string' || !entry.name) continue;
    const absolute = typeof entry.absolute_url === 'string' && /^https?:\/\//.test(entry.absolute_url) ? entry.absolute_url : null;
    const relative = typeof entry.file_url === 'string' ? entry.file_url : null;
    const url = absolute ?? (relative && /^https?:\/\//.test(relative) ? relative : relative?.startsWith('/') ? `${base}${relative}` : null);
    if (url) choices.push({ name: entry.name, url });
    if (choices.length === SERVER_EMOTES_SHOWN) break;
  }
  return choices;
}
