import { describe, expect, it } from 'vitest';
import { planSend, type SendState } from './sendPlan';
import type { BotCommand } from './slashCommand';

const echo: BotCommand = { name: 'echo', botId: 3, options: [{ name: 'text' }] };
const state = (over: Partial<SendState>): SendState => ({ text: '', commands: [echo], readyAttachments: 0, uploading: false, failedUploads: false, maySchedule: true, ...over });

describe('planSend', () => {
  it.each([
    ['a known command is invoked', { text: '  /echo hello  ' }, { kind: 'invoke', command: echo, options: { text: 'hello' } }],
    ['an unknown slash text is sent', { text: '/shrug ok' }, { kind: 'send', content: '/shrug ok' }],
    ['a command with attachments is sent as text', { text: '/echo hi', readyAttachments: 1 }, { kind: 'nsfwCheck', content: '/echo hi' }],
    ['plain text is sent trimmed', { text: '  hi  ' }, { kind: 'send', content: 'hi' }],
    ['blank text is not sent', { text: '   ' }, { kind: 'nothing', reason: 'empty' }],
    ['nothing goes while uploading', { text: 'hi', uploading: true, readyAttachments: 1 }, { kind: 'nothing', reason: 'uploading' }],
    ['a failed upload holds the message back', { text: 'hi', failedUploads: true, readyAttachments: 1 }, { kind: 'nothing', reason: 'failedUpload' }],
    ['attachments alone pass the content check', { readyAttachments: 2 }, { kind: 'nsfwCheck', content: '' }],
    ['the marker opens the schedule dialog', { text: '@schedule later on' }, { kind: 'schedule', content: 'later on' }],
    ['a marker alone is not sent', { text: '@schedule' }, { kind: 'nothing', reason: 'empty' }],
    ['a marker with an attachment is scheduled', { text: '@schedule', readyAttachments: 1 }, { kind: 'schedule', content: '' }],
    ['scheduling needs the right', { text: '@schedule hi', maySchedule: false }, { kind: 'nothing', reason: 'scheduleRefused' }],
    ['a marker inside a word is plain text', { text: 'me@schedule.org' }, { kind: 'send', content: 'me@schedule.org' }],
  ] as const)('%s', (_name, over, expected) => expect(planSend(state(over))).toEqual(expected));

  it('rewrites emote codes after trimming, before the text is read', () => {
    const normalizeEmotes = (text: string) => text.replace(/:Party:/g, ':party:');
    expect(planSend(state({ text: '  hi :Party:  ', normalizeEmotes }))).toEqual({ kind: 'send', content: 'hi :party:' });
    expect(planSend(state({ text: '@schedule :Party:', normalizeEmotes }))).toEqual({ kind: 'schedule', content: ':party:' });
  });
});
