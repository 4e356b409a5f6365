import { beforeAll, describe, expect, it } from 'vitest';
import { i18n, initTranslations } from '../../../i18n/setup';
import { checkTemplate, previewLines, type Translate } from './templateCheck';

const t: Translate = (key, values) => i18n.t(key, values);

beforeAll(async () => {
  await initTranslations('en');
});
const check = (template: unknown) => checkTemplate(typeof template === 'string' ? template : JSON.stringify(template), t);
const channel = (name: string, type: number, extra: Record<string, unknown> = {}) => ({ id: name, name, type, position: 0, parent_id: null, ...extra });

describe('checking a pasted template', () => {
  it.each([
    ['text that is not JSON', '{"name": "x",', 'Invalid JSON format'],
    ['a list instead of an object', [], 'Template validation failed: Template must be a valid JSON object'],
    ['a blank name', { name: '  ' }, 'Template validation failed: Template must have a valid name'],
    ['roles and channels that are not lists', { name: 'A', roles: {}, channels: 'x' }, 'Template validation failed: Roles must be an array, Channels must be an array'],
    [
      'every problem of roles and channels at once',
      { name: 'A', roles: [{ name: 'ok' }, { color: 3 }], channels: [{ name: 'general' }, { type: 0 }] },
      'Template validation failed: Role at index 1 is missing a valid name, Channel at index 0 is missing a valid type, Channel at index 1 is missing a valid name',
    ],
    ['a first channel whose type is a text', { name: 'A', channels: [{ name: 'general', type: '0' }] }, 'Template validation failed: Channel at index 0 is missing a valid type'],
  ])('%s fails', (_name, template, message) => {
    expect(check(template)).toEqual({ ok: false, error: message });
  });

  it.each([
    ['no roles or channels at all', { name: 'Empty' }, []],
    ['a stage and a forum channel', { name: 'A', channels: [channel('stage', 13), channel('stage-2', 13), channel('forum', 15), channel('general', 0)] }, [
      'Stage channels are not supported in Wrenhold and will be skipped',
      'Forum channels are not supported in Wrenhold and will be skipped',
    ]],
    ['an announcement channel', { name: 'A', channels: [channel('news', 5)] }, ['Channel "news" is an announcement channel - importing as basic channel']],
    ['an unknown channel type, left out quietly', { name: 'A', channels: [channel('directory', 14)] }, []],
  ])('%s passes with its warnings', (_name, template, warnings) => {
    const result = check(template);
    expect(result.ok && result.preview.warnings).toEqual(warnings);
  });
});

describe('the preview text', () => {
  const template = {
    name: 'Guild',
    description: 'A place',
    roles: [
      { name: '@everyone', color: 0, position: 0 },
      { name: 'Blue', color: 255, position: 1, hoist: true },
      { name: 'Plain', color: 0, position: 2 },
      { name: 'Unset', position: 3 },
    ],
    channels: [
      channel('Info', 4),
      channel('general', 0, { parent_id: 'Info', nsfw: true, permission_overwrites: [{ id: '1' }, { id: '2' }] }),
      channel('Lounge', 2),
      channel('news', 5),
      channel('ideas', 15),
    ],
  };

  it('has one line per fact, in order, with the colour 255 as #0000ff', () => {
    const result = check(template);
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(previewLines(result.preview, t)).toEqual([
      '**Server Name:** Guild',
      '**Description:** A place',
      '',
      '**Roles to Import:** 3',
      '  (1 hoisted roles)',
      '  • Blue [#0000ff] 📌',
      '  • Plain [No color]',
      '  • Unset [No color]',
      '',
      '**Categories to Import:** 1',
      '  • Info',
      '',
      '**Channels to Import:** 3',
      '  (1 NSFW channels)',
      '  (1 channels with permission overwrites)',
      '  • #general 🔞 [2 overwrites]',
      '  • 🔊Lounge',
      '  • 📢news',
      '',
      '**⚠️ Warnings:**',
      '  • Channel "news" is an announcement channel - importing as basic channel',
      '  • Forum channels are not supported in Wrenhold and will be skipped',
    ]);
  });

  it('leaves out the description and the counts in brackets when there are none', () => {
    const result = check({ name: 'Bare', roles: [{ name: 'Red', color: 0xff0000 }], channels: [channel('general', 0)] });
    expect(result.ok && previewLines(result.preview, t)).toEqual([
      '**Server Name:** Bare',
      '',
      '**Roles to Import:** 1',
      '  • Red [#ff0000]',
      '',
      '**Categories to Import:** 0',
      '',
      '**Channels to Import:** 1',
      '  • #general',
    ]);
  });

  it('imports a voice channel as voice and an announcement channel as basic', () => {
    const result = check(template);
    expect(result.ok && result.preview.channels.map((entry) => [entry.name, entry.type])).toEqual([
      ['general', 'basic'],
      ['Lounge', 'voice'],
      ['news', 'basic'],
    ]);
  });
});
