import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useThreadStore } from '../../stores/threadStore';
import { useThreadOfMessage } from './useThreadOfMessage';

describe('the thread a message started', () => {
  it('is found by the message id in its channel, whatever the id types, and follows new threads', () => {
    useThreadStore.getState().setThreads('5', [{ id: 1, channel_id: 5, parent_message_id: null, name: 'loose' }]);
    const { result } = renderHook(() => useThreadOfMessage('5', '40'));
    expect(result.current).toBeNull();

    act(() => useThreadStore.getState().addThreadOnce('5', { id: 2, channel_id: 5, parent_message_id: 40, name: 'Plans' }));
    expect(result.current).toMatchObject({ id: 2, name: 'Plans' });
  });

  it('is not taken from another channel', () => {
    useThreadStore.getState().setThreads('6', [{ id: 2, channel_id: 6, parent_message_id: 40, name: 'Plans' }]);
    const { result } = renderHook(() => useThreadOfMessage(5, 40));
    expect(result.current).toBeNull();
  });
});
