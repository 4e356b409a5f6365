import { describe, expect, it } from 'vitest';
import { commandOptions, findCommand, parseSlashText, readInvokeAnswer, type BotCommand } from './slashCommand';

const echo: BotCommand = { name: 'echo', botId: 7, options: [{ name: 'text' }, { name: 'private' }], bot: { username: 'echo', displayName: 'Echo' } };
const ping: BotCommand = { name: 'Ping-2', botId: 8, options: [], bot: { username: 'pinger' } };

describe('parseSlashText', () => {
  it.each([
    ['/echo', { name: 'echo', argument: null }],
    ['/echo hello there', { name: 'echo', argument: 'hello there' }],
    ['/echo    spaced  ', { name: 'echo', argument: 'spaced' }],
    ['/ECHO x', { name: 'ECHO', argument: 'x' }],
    ['/a_b-c\nsecond line', { name: 'a_b-c', argument: 'second line' }],
    ['/' + 'a'.repeat(32), { name: 'a'.repeat(32), argument: null }],
  ])('%j is a command text', (text, expected) => expect(parseSlashText(text)).toEqual(expected));

  it.each(['/', 'echo', ' /echo', '/' + 'a'.repeat(33), '/echo!', '/ec.ho x', '//echo', '/échо'])('%j is not', (text) =>
    expect(parseSlashText(text)).toBeNull(),
  );
});

describe('findCommand and its options', () => {
  it('finds a command whatever case was typed', () => {
    expect(findCommand([echo, ping], 'ECHO')).toBe(echo);
    expect(findCommand([echo, ping], 'ping-2')).toBe(ping);
    expect(findCommand([echo, ping], 'pong')).toBeNull();
  });

  it('puts the argument into the first option only', () => {
    expect(commandOptions(echo, 'hi')).toEqual({ text: 'hi' });
    expect(commandOptions(echo, null)).toEqual({});
    expect(commandOptions(ping, 'ignored')).toEqual({});
  });
});

describe('readInvokeAnswer', () => {
  it.each([
    [{ status: 'ok', interactionId: 'x' }, { kind: 'ok' }],
    [{ status: 'denied', error: 'blocked' }, { kind: 'error', message: { key: 'denied' } }],
    [{ status: 'bot_offline' }, { kind: 'error', message: { key: 'botOffline', name: 'Echo' } }],
    [{ status: 'bot_offline', bot: { username: 'echo2' } }, { kind: 'error', message: { key: 'botOffline', name: 'echo2' } }],
    [{ status: 'unknown_command' }, { kind: 'error', message: { key: 'unknownCommand' } }],
    [{ status: 'unknown_bot' }, { kind: 'error', message: { key: 'unknownBot' } }],
    [{ status: 'error', error: 'Option text is required' }, { kind: 'error', message: { key: 'failed', error: 'Option text is required' } }],
    [{ ok: false, error: 'Not connected' }, { kind: 'error', message: { key: 'failed', error: 'Not connected' } }],
    [{ interactionId: 'no status' }, { kind: 'error', message: { key: 'failed', error: null } }],
    [null, { kind: 'error', message: { key: 'failed', error: null } }],
  ])('%j', (answer, expected) => expect(readInvokeAnswer(echo, answer)).toEqual(expected));

  it('asks for consent with the requested scopes, "interactions" when none are named', () => {
    expect(readInvokeAnswer(echo, { status: 'consent_required', bot: { displayName: 'Echo Bot', avatar: '/a.png' }, requestedScopes: ['interactions', 'profile'] })).toEqual({
      kind: 'consent',
      botName: 'Echo Bot',
      avatar: '/a.png',
      scopes: ['interactions', 'profile'],
    });
    expect(readInvokeAnswer(echo, { status: 'consent_required' })).toMatchObject({ botName: 'Echo', scopes: ['interactions'] });
  });
});
