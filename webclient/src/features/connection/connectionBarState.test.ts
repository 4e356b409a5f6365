import { describe, expect, it } from 'vitest';
import { connectionBar, type ConnectionBarInput } from './connectionBarState';

const shown: ConnectionBarInput = { status: 'connected', serverRestartPending: false, secondsSinceRestart: 0, realmShown: true, blockedFromPage: false };

describe('the connection bar', () => {
  it.each([
    ['connected', {}, null],
    ['reconnecting', { status: 'reconnecting' }, { tone: 'warning', text: 'reconnecting' }],
    ['disconnected', { status: 'disconnected' }, { tone: 'danger', text: 'disconnected' }],
    ['a restart just began', { status: 'disconnected', serverRestartPending: true }, { tone: 'warning', text: 'restartingCountdown', seconds: 10 }],
    ['a restart 3.7 s ago', { status: 'disconnected', serverRestartPending: true, secondsSinceRestart: 3.7 }, { tone: 'warning', text: 'restartingCountdown', seconds: 7 }],
    ['a restart 9 s ago', { status: 'reconnecting', serverRestartPending: true, secondsSinceRestart: 9 }, { tone: 'warning', text: 'restartingCountdown', seconds: 1 }],
    ['a restart 10 s ago', { status: 'reconnecting', serverRestartPending: true, secondsSinceRestart: 10 }, { tone: 'warning', text: 'restartingWaiting' }],
    ['a restart long ago', { status: 'disconnected', serverRestartPending: true, secondsSinceRestart: 95 }, { tone: 'warning', text: 'restartingWaiting' }],
    ['a central account at home', { status: 'disconnected', realmShown: false }, null],
    ['a central account at home while a restart is pending', { serverRestartPending: true, realmShown: false }, null],
    ['a realm the page may not contact (its own banner speaks)', { status: 'disconnected', blockedFromPage: true }, null],
  ] as const)('%s', (_name, change, bar) => {
    expect(connectionBar({ ...shown, ...change })).toEqual(bar);
  });
});
