import { describe, expect, it } from 'vitest';
import type { BotCommand } from './slashCommand';
import { applySuggestion, moveHighlight, suggestionsFor, type SuggestionSources } from './suggestions';

const command = (name: string): BotCommand => ({ name, botId: 1, description: `${name} it` });
const sources = (extra: Partial<SuggestionSources> = {}): SuggestionSources => ({
  commands: [command('echo'), command('emote'), command('ban')],
  roles: [
    { name: 'Mods', position: 2 },
    { name: 'Admins', position: 5 },
    { name: 'Members', position: 1 },
  ],
  members: [{ username: 'alice' }, { username: 'bob' }, { username: 'malcolm' }],
  texts: { schedule: 'Send at a future time', everyone: 'Notify all members' },
  ...extra,
});
const labels = (text: string, caret = text.length, extra?: Partial<SuggestionSources>) => suggestionsFor(text, caret, sources(extra))?.items.map((item) => item.label) ?? null;

describe('command suggestions', () => {
  it.each([
    ['/', ['/echo', '/emote', '/ban']],
    ['/e', ['/echo', '/emote']],
    ['/EC', ['/echo']],
    ['/x', null],
    ['/ec!', null],
    ['/echo hi', null],
    ['hi /echo', null],
  ])('%j lists %j', (text, expected) => expect(labels(text)).toEqual(expected));

  it('follows the caret inside the first word', () => expect(labels('/echo hi', 2)).toEqual(['/echo', '/emote']));

  it('lists at most ten', () => {
    const many = Array.from({ length: 14 }, (_, i) => command(`c${i}`));
    expect(labels('/c', 2, { commands: many })).toHaveLength(10);
  });

  it('replaces the text up to the caret with the name and a blank', () => {
    const list = suggestionsFor('/ec', 3, sources())!;
    expect(applySuggestion('/ec', 3, list, list.items[0])).toEqual({ text: '/echo ', caret: 6 });
  });
});

describe('mention suggestions', () => {
  it.each([
    ['@', ['@schedule', '@everyone', '@Admins', '@Mods', '@Members', '@alice', '@bob', '@malcolm']],
    ['hi @al', ['@alice', '@malcolm']],
    ['@sch', ['@schedule']],
    ['@ever', ['@everyone']],
    ['@m', ['@Admins', '@Mods', '@Members', '@malcolm']],
    ['mail@al', null],
    ['@al ', null],
    ['@zzz', null],
  ])('%j lists %j', (text, expected) => expect(labels(text)).toEqual(expected));

  it('uses the realm\'s alias, with its "@" added when missing', () => {
    expect(labels('@', 1, { mentionAlias: 'crew', roles: [], members: [] })).toEqual(['@schedule', '@crew']);
    expect(labels('@cr', 3, { mentionAlias: '@crew' })).toEqual(['@crew']);
    expect(labels('@every', 6, { mentionAlias: '@crew' })).toBeNull();
  });

  it('keeps six roles, six members and twelve in all', () => {
    const roles = Array.from({ length: 9 }, (_, i) => ({ name: `q${i}`, position: i }));
    const members = Array.from({ length: 9 }, (_, i) => ({ username: `q-user${i}` }));
    const items = labels('@q', 2, { roles, members })!;
    expect(items.slice(0, 6)).toEqual(['@q8', '@q7', '@q6', '@q5', '@q4', '@q3']);
    expect(items.filter((label) => label.startsWith('@q-user'))).toHaveLength(6);
    const wide = labels('@', 1, { roles, members })!;
    expect(wide).toHaveLength(12);
  });

  it('offers only "@schedule" and the other participant in a direct conversation', () => {
    expect(labels('@', 1, { directPeer: 'zoe' })).toEqual(['@schedule', '@zoe']);
    expect(labels('@a', 2, { directPeer: 'zoe' })).toBeNull();
  });

  it('inserts the label and a blank where the "@" began', () => {
    const list = suggestionsFor('hey @bo and', 7, sources())!;
    expect(applySuggestion('hey @bo and', 7, list, list.items[0])).toEqual({ text: 'hey @bob  and', caret: 9 });
  });
});

describe('emote suggestions', () => {
  const realmEmotes = [
    { name: 'party', code: ':party:', image: '/e/party.png' },
    { name: 'partyparrot', code: ':partyparrot:', image: '/e/pp.png' },
  ];
  const personalEmotes = [{ name: 'mypart', code: ':mypart:', image: '/p.png' }];
  const standardEmoji = [{ emoji: '🎉', aliases: ['tada'], keywords: ['party'] }];

  it.each([
    [':pa', [':mypart:', ':party:', ':partyparrot:', '🎉 :tada:']],
    [':p', null],
    ['x:pa', null],
    [':pa rty', null],
    [':zz', null],
  ])('%j lists %j', (text, expected) => expect(labels(text, text.length, { realmEmotes, personalEmotes, standardEmoji })).toEqual(expected));

  it('keeps eight of each realm and personal list and twelve in all', () => {
    const many = Array.from({ length: 11 }, (_, i) => ({ name: `ab${i}`, code: `:ab${i}:` }));
    const list = labels(':ab', 3, { realmEmotes: many, personalEmotes: many })!;
    expect(list).toHaveLength(12);
    expect(labels(':ab', 3, { realmEmotes: many })).toHaveLength(8);
  });
});

describe('moveHighlight', () => {
  it.each([
    [0, 1, 3, 1],
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [0, 1, 0, 0],
  ] as const)('from %d by %d in %d is %d', (index, step, length, expected) => expect(moveHighlight(index, step, length)).toBe(expected));
});
