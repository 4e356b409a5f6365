// Checks a pasted server template before anything is sent, and describes what the import
// would make. The realm server checks again and does the import itself.

type Json = Record<string, unknown>;

export interface PreviewRole {
  name: string;
  /** "#rrggbb", or null for a role without colour. */
  color: string | null;
  position: number;
  mentionable: boolean;
  hoist: boolean;
}

export interface PreviewChannel {
  name: string;
  /** What the channel becomes here. */
  type: 'basic' | 'voice';
  /** The template's own channel type, which the preview marks. */
  sourceType: number;
  position: number;
  parent: string | null;
  topic: string;
  nsfw: boolean;
  overwrites: number;
}

export interface PreviewCategory {
  name: string;
  position: number;
}

export interface TemplatePreview {
  name: string;
  description: string;
  roles: PreviewRole[];
  categories: PreviewCategory[];
  channels: PreviewChannel[];
  warnings: string[];
}

export type TemplateCheck = { ok: true; template: Json; preview: TemplatePreview } | { ok: false; error: string };

/** The texts come from the caller's language; the keys are those of this area's locale. */
export type Translate = (key: string, values?: Record<string, unknown>) => string;

const TEXT = 0;
const VOICE = 2;
const CATEGORY = 4;
const ANNOUNCEMENT = 5;
const STAGE = 13;
const FORUM = 15;

const isRecord = (value: unknown): value is Json => typeof value === 'object' && value !== null && !Array.isArray(value);
const hasName = (value: unknown) => isRecord(value) && typeof value.name === 'string' && value.name.trim() !== '';
const numberOr = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

function problemsOf(template: unknown, t: Translate): string[] {
  if (!isRecord(template)) return [t('templates.check.notObject')];
  const problems: string[] = [];
  if (!hasName(template)) problems.push(t('templates.check.noName'));
  if (template.roles !== undefined && !Array.isArray(template.roles)) problems.push(t('templates.check.rolesNotArray'));
  if (template.channels !== undefined && !Array.isArray(template.channels)) problems.push(t('templates.check.channelsNotArray'));
  if (Array.isArray(template.roles)) {
    template.roles.forEach((role, index) => {
      if (!hasName(role)) problems.push(t('templates.check.roleName', { index }));
    });
  }
  if (Array.isArray(template.channels)) {
    template.channels.forEach((channel, index) => {
      if (!hasName(channel)) problems.push(t('templates.check.channelName', { index }));
      if (!isRecord(channel) || typeof channel.type !== 'number' || !Number.isFinite(channel.type)) problems.push(t('templates.check.channelType', { index }));
    });
  }
  return problems;
}

export function roleColor(value: unknown): string | null {
  if (typeof value !== 'number' || !Number.isInteger(value) || value <= 0 || value > 0xffffff) return null;
  return `#${value.toString(16).padStart(6, '0')}`;
}

export function buildPreview(template: Json, t: Translate): TemplatePreview {
  const roles = (Array.isArray(template.roles) ? template.roles : []) as Json[];
  const channels = (Array.isArray(template.channels) ? template.channels : []) as Json[];
  const preview: TemplatePreview = {
    name: typeof template.name === 'string' && template.name.trim() ? template.name : t('templates.preview.unnamed'),
    description: typeof template.description === 'string' ? template.description : '',
    roles: roles
      .filter((role) => role.name !== '@everyone')
      .map((role) => ({ name: String(role.name), color: roleColor(role.color), position: numberOr(role.position, 0), mentionable: role.mentionable === true, hoist: role.hoist === true })),
    categories: [],
    channels: [],
    warnings: [],
  };
  let stage = false;
  let forum = false;
  for (const channel of channels) {
    const name = String(channel.name);
    const type = channel.type as number;
    if (type === CATEGORY) {
      preview.categories.push({ name, position: numberOr(channel.position, 0) });
    } else if (type === TEXT || type === VOICE || type === ANNOUNCEMENT) {
      preview.channels.push({
        name,
        type: type === VOICE ? 'voice' : 'basic',
        sourceType: type,
        position: numberOr(channel.position, 0),
        parent: channel.parent_id === null || channel.parent_id === undefined ? null : String(channel.parent_id),
        topic: typeof channel.topic === 'string' ? channel.topic : '',
        nsfw: channel.nsfw === true,
        overwrites: Array.isArray(channel.permission_overwrites) ? channel.permission_overwrites.length : 0,
      });
      if (type === ANNOUNCEMENT) preview.warnings.push(t('templates.warnings.announcement', { name }));
    } else if (type === STAGE) {
      stage = true;
    } else if (type === FORUM) {
      forum = true;
    }
  }
  if (stage) preview.warnings.push(t('templates.warnings.stage'));
  if (forum) preview.warnings.push(t('templates.warnings.forum'));
  return preview;
}

/** The pasted text checked: every problem is named at once, so one round of fixes is enough. */
export function checkTemplate(text: string, t: Translate): TemplateCheck {
  let template: unknown;
  try {
    template = JSON.parse(text);
  } catch {
    return { ok: false, error: t('templates.check.invalidJson') };
  }
  const problems = problemsOf(template, t);
  if (problems.length > 0) return { ok: false, error: t('templates.check.failed', { problems: problems.join(', ') }) };
  return { ok: true, template: template as Json, preview: buildPreview(template as Json, t) };
}

const CHANNEL_MARK: Record<number, string> = { [VOICE]: '🔊', [ANNOUNCEMENT]: '📢', [FORUM]: '💬' };

/** The preview as the plain lines shown in the monospaced block. */
export function previewLines(preview: TemplatePreview, t: Translate): string[] {
  const lines = [`${t('templates.preview.serverName')} ${preview.name}`];
  if (preview.description) lines.push(`${t('templates.preview.description')} ${preview.description}`);
  lines.push('', `${t('templates.preview.roles')} ${preview.roles.length}`);
  const hoisted = preview.roles.filter((role) => role.hoist).length;
  if (hoisted > 0) lines.push(`  (${t('templates.preview.hoisted', { count: hoisted })})`);
  for (const role of preview.roles) lines.push(`  • ${role.name} [${role.color ?? t('templates.preview.noColor')}]${role.hoist ? ' 📌' : ''}`);
  lines.push('', `${t('templates.preview.categories')} ${preview.categories.length}`);
  for (const category of preview.categories) lines.push(`  • ${category.name}`);
  lines.push('', `${t('templates.preview.channels')} ${preview.channels.length}`);
  const nsfw = preview.channels.filter((channel) => channel.nsfw).length;
  const withOverwrites = preview.channels.filter((channel) => channel.overwrites > 0).length;
  if (nsfw > 0) lines.push(`  (${t('templates.preview.nsfw', { count: nsfw })})`);
  if (withOverwrites > 0) lines.push(`  (${t('templates.preview.withOverwrites', { count: withOverwrites })})`);
  for (const channel of preview.channels) {
    const mark = CHANNEL_MARK[channel.sourceType] ?? '#';
    const overwrites = channel.overwrites > 0 ? ` [${t('templates.preview.overwrites', { count: channel.overwrites })}]` : '';
    lines.push(`  • ${mark}${channel.name}${channel.nsfw ? ' 🔞' : ''}${overwrites}`);
  }
  if (preview.warnings.length > 0) lines.push('', t('templates.preview.warnings'), ...preview.warnings.map((warning) => `  • ${warning}`));
  return lines;
}
