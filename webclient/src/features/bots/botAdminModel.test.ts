import { describe, expect, it } from 'vitest';
import { createBotBody, isValidBotUsername, readAdminBots } from './botAdminModel';

describe('bot administration rules', () => {
  it.each([
    ['abc', true],
    ['echo_bot_2', true],
    ['A'.repeat(32), true],
    ['ab', false],
    ['A'.repeat(33), false],
    ['with space', false],
    ['dash-bot', false],
    ['émile', false],
    ['', false],
  ])('username %j valid: %s', (username, valid) => expect(isValidBotUsername(username)).toBe(valid));

  it.each([
    [[], ['interactions']],
    [['private_messages'], ['interactions', 'private_messages']],
    [['mentions', 'interactions', 'profile', 'mentions'], ['interactions', 'profile', 'mentions']],
    [['unknown'], ['interactions']],
  ])('a bot asking for %j is created asking for %j', (scopes, requested) => expect(createBotBody(' helper ', scopes)).toEqual({ username: 'helper', requestedScopes: requested }));

  it('reads the list in either shape and keeps "interactions" in every bot\'s scopes', () => {
    const bot = { id: 2, username: 'echo', kind: 'plugin', pluginStatus: 'installing', enabled: false, requestedScopes: ['private_messages'], hasToken: false };
    const expected = [expect.objectContaining({ id: '2', kind: 'plugin', pluginStatus: 'installing', enabled: false, requestedScopes: ['interactions', 'private_messages'] })];
    expect(readAdminBots({ bots: [bot, { username: 'no id' }] })).toEqual(expected);
    expect(readAdminBots([bot])).toEqual(expected);
    expect(readAdminBots({ error: 'x' })).toEqual([]);
  });
});
