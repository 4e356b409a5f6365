import { describe, expect, it, vi } from 'vitest';
import type { AckResult } from '../../../realtime/socketClient';
import { requestDisconnect, requestMove, requestServerMuteState, sendModerationAction, type ModerationSocket } from './requests';

function fakeSocket(connected: boolean, answer: AckResult) {
  const emitWithAck = vi.fn((_event: string, _payload: unknown, _timeoutMs: number) => Promise.resolve(answer));
  return { socket: { connected, emitWithAck } satisfies ModerationSocket, emitWithAck };
}

describe('voice moderation requests', () => {
  it.each([
    { name: 'server mute', send: requestServerMuteState, request: { channelId: '10', userId: '2', muted: true }, event: 'voice:mod:state' },
    { name: 'server deafen', send: requestServerMuteState, request: { channelId: '10', userId: '2', deafened: false }, event: 'voice:mod:state' },
    { name: 'move', send: requestMove, request: { fromChannelId: '10', toChannelId: '11', userId: '2' }, event: 'voice:mod:move' },
    { name: 'disconnect', send: requestDisconnect, request: { channelId: '10', userId: '2' }, event: 'voice:mod:disconnect' },
  ])('$name goes out as $event with its payload', async ({ send, request, event }) => {
    const { socket, emitWithAck } = fakeSocket(true, { ok: true, answer: { ok: true } });
    const log = vi.fn();
    expect(await (send as typeof requestMove)(socket, request as never, log)).toEqual({ ok: true });
    expect(emitWithAck).toHaveBeenCalledWith(event, request, expect.any(Number));
    expect(log).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'a refusal with its reason', answer: { ok: true, answer: { ok: false, error: 'Missing permission' } } as AckResult, error: 'Missing permission' },
    { name: 'a refusal without reason', answer: { ok: true, answer: { ok: false } } as AckResult, error: 'Refused' },
    { name: 'no answer in time', answer: { ok: false, error: 'operation has timed out' } as AckResult, error: 'operation has timed out' },
  ])('only logs $name', async ({ answer, error }) => {
    const { socket } = fakeSocket(true, answer);
    const log = vi.fn();
    const outcome = await sendModerationAction(socket, { kind: 'disconnect', request: { channelId: '10', userId: '2' } }, log);
    expect(outcome).toEqual({ ok: false, error });
    expect(log).toHaveBeenCalledTimes(1);
    expect(log.mock.calls[0][0]).toContain(error);
  });

  it.each([
    { name: 'a disconnected socket', socket: fakeSocket(false, { ok: true, answer: { ok: true } }).socket },
    { name: 'no socket', socket: null },
  ])('sends nothing over $name', async ({ socket }) => {
    const log = vi.fn();
    expect(await requestMove(socket, { fromChannelId: '10', toChannelId: '11', userId: '2' }, log)).toEqual({ ok: false, error: 'Not connected' });
    if (socket) expect(socket.emitWithAck).not.toHaveBeenCalled();
    expect(log).toHaveBeenCalledTimes(1);
  });
});
