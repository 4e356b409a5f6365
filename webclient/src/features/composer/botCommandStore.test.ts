import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../stores/authStore';
import { status, stubHttp } from '../../test/httpStub';
import { COMMANDS_REFRESH_MS, handleBotRealmEvent, loadBotCommands, readCommandList, useBotCommandStore } from './botCommandStore';

const REALM = 'http://realm.test';
const OTHER = 'http://other.test';
const echo = { name: 'echo', botId: 1 };

describe('bot command list', () => {
  let http: ReturnType<typeof stubHttp> | null = null;
  afterEach(() => http?.stop());

  function serve(answer: () => unknown) {
    http = stubHttp({ [`GET ${REALM}/api/bots/commands`]: answer, [`GET ${OTHER}/api/bots/commands`]: answer });
    return () => http!.calls.length;
  }

  it('is fetched at most once a minute unless forced, and a failed fetch still counts', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    let answer: unknown = status(500, { error: 'down' });
    const calls = serve(() => answer);
    await loadBotCommands(REALM, false, 1_000);
    expect(calls()).toBe(1);
    expect(useBotCommandStore.getState().commands).toEqual([]);
    answer = { commands: [echo] };
    await loadBotCommands(REALM, false, 1_000 + COMMANDS_REFRESH_MS - 1);
    expect(calls()).toBe(1);
    await loadBotCommands(REALM, true, 1_000 + COMMANDS_REFRESH_MS - 1);
    expect(calls()).toBe(2);
    expect(useBotCommandStore.getState().commands).toEqual([echo]);
    await loadBotCommands(REALM, false, 1_000 + 2 * COMMANDS_REFRESH_MS);
    expect(calls()).toBe(3);
  });

  it('never offers one realm\'s commands in another', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    serve(() => ({ commands: [echo] }));
    await loadBotCommands(REALM, false, 1_000);
    useAuthStore.getState().patch({ serverUrl: OTHER });
    const pending = loadBotCommands(OTHER, false, 2_000);
    expect(useBotCommandStore.getState().commands).toEqual([]);
    await pending;
    expect(useBotCommandStore.getState().commandsServerUrl).toBe(OTHER);
  });

  it('is fetched again when the shown realm connects or its bots change, not for a realm in the background', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    const calls = serve(() => ({ commands: [echo] }));
    for (const event of ['realm:connected', 'bots:commands_updated']) handleBotRealmEvent(OTHER, event, null);
    expect(calls()).toBe(0);
    handleBotRealmEvent(REALM, 'realm:connected', null);
    await vi.waitFor(() => expect(useBotCommandStore.getState().commands).toEqual([echo]));
    handleBotRealmEvent(REALM, 'bots:commands_updated', null);
    await vi.waitFor(() => expect(calls()).toBe(2));
  });

  it.each([
    [{ commands: [echo, { name: 'broken' }, { botId: 2 }] }, [echo]],
    [[echo], [echo]],
    [{ commands: 'no' }, []],
    [null, []],
  ])('reads %j', (answer, expected) => expect(readCommandList(answer)).toEqual(expected));
});

describe('replies only the invoker sees', () => {
  const reply = { id: 'r1', channelId: 5, threadId: null, content: 'hi', bot: { displayName: 'Echo' } };

  it('lists each reply once under its channel and drops malformed ones', () => {
    handleBotRealmEvent(REALM, 'bot:ephemeral', reply);
    handleBotRealmEvent(REALM, 'bot:ephemeral', reply);
    handleBotRealmEvent(REALM, 'bot:ephemeral', { id: 'r2', content: 'no channel' });
    handleBotRealmEvent(REALM, 'bot:ephemeral', 'garbage');
    expect(useBotCommandStore.getState().ephemeralByChannel).toEqual({ '5': [{ id: 'r1', channelId: '5', threadId: null, content: 'hi', botName: 'Echo' }] });
    useBotCommandStore.getState().dismissEphemeral('5', 'r1');
    expect(useBotCommandStore.getState().ephemeralByChannel['5']).toEqual([]);
  });
});
