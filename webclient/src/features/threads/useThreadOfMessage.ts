import { useThreadStore, type Thread } from '../../stores/threadStore';

/**
 * The thread a message started, when the channel's thread list holds it (the list is fetched
 * whenever the channel is shown and grows live). Messages use it for their "Open thread" action.
 */
export function useThreadOfMessage(channelId: string | number, messageId: string | number): Thread | null {
  return useThreadStore(
    (state) =>
      (state.threadsByChannel[String(channelId)] ?? []).find(
        (thread) => thread.parent_message_id !== null && thread.parent_message_id !== undefined && String(thread.parent_message_id) === String(messageId),
      ) ?? null,
  );
}
