import { flags, PermissionName } from '../permissions.js';

/** Largest template accepted, as JSON text; a real server's template is far smaller. */
export const TEMPLATE_MAX_BYTES = 256 * 1024;
export const TEMPLATE_MAX_ROLES = 250;
export const TEMPLATE_MAX_CHANNELS = 500;

export const CHANNEL_KINDS = { text: 0, voice: 2, category: 4, announcement: 5, stage: 13, forum: 15 } as const;
const KNOWN_KINDS = new Set<number>(Object.values(CHANNEL_KINDS));

export interface TemplateRole {
  name: string;
  permissions: bigint;
  color: string | null;
  position: number;
  mentionable: boolean;
  hoist: boolean;
}

export interface TemplateChannel {
  id: string | null;
  name: string;
  kind: 'category' | 'basic' | 'voice';
  position: number;
  parentId: string | null;
  topic: string;
  nsfw: boolean;
}

export interface ImportPlan {
  name: string;
  description: string;
  roles: TemplateRole[];
  categories: TemplateChannel[];
  channels: TemplateChannel[];
  warnings: string[];
}

/** The source service's permission bits that have a counterpart here; the rest are dropped. */
const SOURCE_BITS: [number, PermissionName[]][] = [
  [0, ['CREATE_INVITE']],
  [1, ['KICK_MEMBER']],
  [2, ['BAN_MEMBER']],
  [3, ['ADMINISTRATOR']],
  [4, ['MANAGE_CHANNELS']],
  [6, ['ADD_REACTIONS']],
  [7, ['VIEW_AUDIT_LOG']],
  [9, ['SCREENSHARE', 'CAMERA']],
  [10, ['VIEW_CHANNELS', 'READ_CHAT_HISTORY']],
  [11, ['SEND_MESSAGES']],
  [12, ['SEND_AUTO_TTS']],
  [13, ['MANAGE_MESSAGES', 'PIN_MESSAGES']],
  [14, ['EMBED_LINKS']],
  [15, ['ATTACH_FILES']],
  [16, ['READ_CHAT_HISTORY']],
  [17, ['MENTION_EVERYONE']],
  [18, ['USE_EXTERNAL_EMOTES']],
  [20, ['CONNECT_TO_VOICE']],
  [22, ['SERVER_MUTE_MEMBERS']],
  [23, ['SERVER_DEAFEN_MEMBERS']],
  [24, ['MOVE_VOICE_MEMBERS']],
  [25, ['USE_VOICE_ACTIVITY']],
  [26, ['CHANGE_SELF_NICKNAME']],
  [27, ['MANAGE_NICKNAMES']],
  [28, ['MANAGE_ROLES']],
  [29, ['MANAGE_WEBHOOKS']],
  [30, ['MANAGE_CUSTOM_EMOTES', 'MANAGE_CUSTOM_STICKERS']],
  [33, ['MANAGE_EVENTS']],
  [34, ['MANAGE_POSTS']],
  [35, ['CREATE_PUBLIC_THREADS']],
  [36, ['CREATE_PRIVATE_THREADS']],
  [37, ['USE_EXTERNAL_STICKERS']],
  [38, ['SEND_MESSAGES_IN_THREADS']],
  [40, ['TIMEOUT_USER']],
];

export function translatePermissions(value: unknown): bigint {
  let source: bigint;
  try {
    source = typeof value === 'string' && /^\d{1,20}$/.test(value) ? BigInt(value) : typeof value === 'number' && Number.isSafeInteger(value) && value >= 0 ? BigInt(value) : 0n;
  } catch {
    source = 0n;
  }
  let result = 0n;
  for (const [bit, names] of SOURCE_BITS) if (source & (1n << BigInt(bit))) result |= flags(...names);
  return result;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown, max: number) => (typeof value === 'string' ? value.trim().slice(0, max) : '');
const idText = (value: unknown) => (typeof value === 'string' || typeof value === 'number' ? String(value) : null);

/**
 * Checks a template and turns it into what the import creates. Every problem is collected, so the
 * message names them all; nothing is created unless the whole template passes.
 */
export function planImport(input: unknown): { ok: true; plan: ImportPlan } | { ok: false; status: 400 | 413; error: string } {
  let template = input;
  if (typeof template === 'string') {
    if (template.length > TEMPLATE_MAX_BYTES) return { ok: false, status: 413, error: `Template is too large (at most ${TEMPLATE_MAX_BYTES / 1024} KB)` };
    try {
      template = JSON.parse(template);
    } catch {
      return { ok: false, status: 400, error: 'Invalid JSON format' };
    }
  }
  if (JSON.stringify(template ?? null).length > TEMPLATE_MAX_BYTES) return { ok: false, status: 413, error: `Template is too large (at most ${TEMPLATE_MAX_BYTES / 1024} KB)` };
  if (!isRecord(template)) return { ok: false, status: 400, error: 'Template validation failed: Template must be a valid JSON object' };
  const problems: string[] = [];
  if (typeof template.name !== 'string' || !template.name.trim()) problems.push('Template must have a valid name');
  const roles = template.roles ?? [];
  const channels = template.channels ?? [];
  if (!Array.isArray(roles)) problems.push('Roles must be an array');
  if (!Array.isArray(channels)) problems.push('Channels must be an array');
  const roleList = Array.isArray(roles) ? roles : [];
  const channelList = Array.isArray(channels) ? channels : [];
  if (roleList.length > TEMPLATE_MAX_ROLES || channelList.length > TEMPLATE_MAX_CHANNELS) {
    return { ok: false, status: 413, error: `Template is too large (at most ${TEMPLATE_MAX_ROLES} roles and ${TEMPLATE_MAX_CHANNELS} channels)` };
  }
  roleList.forEach((role, index) => {
    if (!isRecord(role) || typeof role.name !== 'string' || !role.name.trim()) problems.push(`Role at index ${index} is missing a valid name`);
  });
  channelList.forEach((channel, index) => {
    if (!isRecord(channel) || typeof channel.name !== 'string' || !channel.name.trim()) problems.push(`Channel at index ${index} is missing a valid name`);
    if (!isRecord(channel) || typeof channel.type !== 'number') problems.push(`Channel at index ${index} is missing a valid type`);
    else if (!KNOWN_KINDS.has(channel.type)) problems.push(`Channel at index ${index} has an unknown type ${channel.type}`);
  });
  if (problems.length) return { ok: false, status: 400, error: `Template validation failed: ${problems.join(', ')}` };

  const warnings: string[] = [];
  const plan: ImportPlan = { name: text(template.name, 50), description: text(template.description, 200), roles: [], categories: [], channels: [], warnings };
  for (const role of roleList as Record<string, unknown>[]) {
    if (text(role.name, 100) === '@everyone') continue;
    const color = typeof role.color === 'number' && role.color > 0 && role.color <= 0xffffff ? `#${role.color.toString(16).padStart(6, '0')}` : null;
    plan.roles.push({
      name: text(role.name, 100),
      permissions: translatePermissions(role.permissions),
      color,
      position: typeof role.position === 'number' ? role.position : 0,
      mentionable: role.mentionable === true,
      hoist: role.hoist === true,
    });
  }
  let stageSeen = false;
  let forumSeen = false;
  for (const channel of channelList as Record<string, unknown>[]) {
    const base = {
      id: idText(channel.id),
      name: text(channel.name, 100),
      position: typeof channel.position === 'number' ? channel.position : 0,
      parentId: idText(channel.parent_id),
      topic: text(channel.topic, 1024),
      nsfw: channel.nsfw === true,
    };
    if (channel.type === CHANNEL_KINDS.category) plan.categories.push({ ...base, kind: 'category' });
    else if (channel.type === CHANNEL_KINDS.voice) plan.channels.push({ ...base, kind: 'voice' });
    else if (channel.type === CHANNEL_KINDS.text || channel.type === CHANNEL_KINDS.announcement) {
      plan.channels.push({ ...base, kind: 'basic' });
      if (channel.type === CHANNEL_KINDS.announcement) warnings.push(`Channel "${base.name}" is an announcement channel - importing as basic channel`);
    } else if (channel.type === CHANNEL_KINDS.stage && !stageSeen) {
      stageSeen = true;
      warnings.push('Stage channels are not supported in Wrenhold and will be skipped');
    } else if (channel.type === CHANNEL_KINDS.forum && !forumSeen) {
      forumSeen = true;
      warnings.push('Forum channels are not supported in Wrenhold and will be skipped');
    }
  }
  plan.roles.sort((a, b) => a.position - b.position);
  plan.categories.sort((a, b) => a.position - b.position);
  plan.channels.sort((a, b) => a.position - b.position);
  return { ok: true, plan };
}
