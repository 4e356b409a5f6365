import { describe, expect, it } from 'vitest';
import { useMessageStore, type ChatMessage } from './messageStore';

const NONCE = 'n_abc_12345678';
const optimistic: ChatMessage = { id: NONCE, client_nonce: NONCE, status: 'sending', channel_id: '5', user_id: '1', content: 'hi', created_at: 1_000 };
const echo: ChatMessage = { id: 77, client_nonce: NONCE, channel_id: '5', user_id: '1', content: 'hi', created_at: 1_001 };
const channel = () => useMessageStore.getState().messagesByChannel['5'] ?? [];

// A send goes through its states in the store as the realtime layer drives it.
describe('an own message from sending to confirmed', () => {
  const steps: Record<string, (store: ReturnType<typeof useMessageStore.getState>) => unknown> = {
    send: (store) => store.appendOptimistic(optimistic),
    timeout: (store) => store.markFailed(NONCE),
    retry: (store) => store.markSending(NONCE),
    echo: (store) => store.receiveMessage(echo, true),
    dismiss: (store) => store.removeOptimistic(NONCE),
  };
  it.each([
    { name: 'echo in time', run: ['send', 'echo'], shown: [[77, undefined]] },
    { name: 'no echo: failed', run: ['send', 'timeout'], shown: [[NONCE, 'failed']] },
    { name: 'echo after failure replaces the failed copy', run: ['send', 'timeout', 'echo'], shown: [[77, undefined]] },
    { name: 'retry and both echoes: one message', run: ['send', 'timeout', 'retry', 'echo', 'echo'], shown: [[77, undefined]] },
    { name: 'echo, then a late retry finds nothing to resend', run: ['send', 'echo', 'retry', 'timeout'], shown: [[77, undefined]] },
    { name: 'dismissed, then the echo still shows the message once', run: ['send', 'timeout', 'dismiss', 'echo', 'echo'], shown: [[77, undefined]] },
  ])('$name', ({ run, shown }) => {
    for (const step of run) steps[step](useMessageStore.getState());
    expect(channel().map((m) => [m.id, m.status])).toEqual(shown);
  });
});

describe('pins', () => {
  it('the pin list decides which messages show as pinned', () => {
    const store = useMessageStore.getState();
    store.setPins('5', [{ message_id: 3 }, { message_id: '4' }, { nothing: true }]);
    expect(useMessageStore.getState().pinnedByChannel['5']).toEqual(['3', '4']);
    store.setPinned('5', 3, false);
    store.setPinned('5', 9, true);
    store.setPinned('5', 9, true);
    expect(useMessageStore.getState().pinnedByChannel['5']).toEqual(['4', '9']);
  });
});
