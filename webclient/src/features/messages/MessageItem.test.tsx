import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { configureRealtime, resetRealtime, sendMessage } from '../../realtime';
import { createFakeHost, installFakeSockets, type FakeSocket } from '../../realtime/testing/fakeSocket';
import { useMessageStore, type ChatMessage } from '../../stores/messageStore';
import { MessageItem, type MessageItemProps } from './MessageItem';
import type { MessageRights } from './messageRights';

const REALM = 'http://realm.test';
const MEMBER: MessageRights = { me: '1', reply: true, react: true, manage: false, pin: false, thread: true };
const base: ChatMessage = { id: 10, channel_id: '5', user_id: '2', username: 'bo', display_name: 'Bo Reyes', content: 'hello', created_at: 1_700_000_000, reactions: [] };

let socket: FakeSocket;
let fakes: ReturnType<typeof installFakeSockets>;
beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => {
  fakes = installFakeSockets();
  socket = fakes.registry.open(REALM, 'token').socket as FakeSocket;
  fakes.registry.setDefaultOrigin(REALM);
});
afterEach(() => {
  resetRealtime();
  configureRealtime(null);
});

function show(message: Partial<ChatMessage> = {}, props: Partial<MessageItemProps> = {}) {
  return render(
    <MessageItem
      serverUrl={REALM}
      channelId="5"
      threadId={null}
      message={{ ...base, ...message }}
      grouped={false}
      replied={null}
      rights={MEMBER}
      pinned={false}
      nowMs={1_700_000_000_000}
      onDelete={() => {}}
      onTogglePin={() => {}}
      {...props}
    />,
  );
}

const actionNames = () => (screen.queryByRole('toolbar') ? within(screen.getByRole('toolbar')).getAllByRole('button').map((b) => b.getAttribute('aria-label')) : []);

describe('message actions', () => {
  it.each([
    { name: "a member on someone else's message", message: {}, rights: MEMBER, actions: ['Reply', 'Add reaction', 'Create thread'] },
    { name: 'a member on an own message', message: { user_id: '1' }, rights: MEMBER, actions: ['Reply', 'Add reaction', 'Edit message', 'Create thread', 'Delete message'] },
    { name: 'a moderator', message: {}, rights: { ...MEMBER, manage: true, pin: true }, actions: ['Reply', 'Add reaction', 'Pin message', 'Create thread', 'Delete message'] },
    { name: 'a pinned message', message: {}, rights: { ...MEMBER, pin: true }, pinned: true, actions: ['Reply', 'Add reaction', 'Unpin message', 'Create thread'] },
    { name: 'a reader without rights', message: {}, rights: { me: '1', reply: false, react: false, manage: false, pin: false, thread: false }, actions: [] },
    { name: 'an own message still sending', message: { user_id: '1', status: 'sending' as const, client_nonce: 'n_a' }, rights: MEMBER, actions: [] },
    { name: 'a reply in a thread (no pins or threads inside threads)', message: {}, rights: { ...MEMBER, pin: true, thread: false }, threadId: '9', actions: ['Reply', 'Add reaction'] },
  ])('$name', ({ message, rights, pinned = false, threadId = null, actions }) => {
    show(message, { rights, pinned, threadId });
    expect(actionNames()).toEqual(actions);
  });

  it('edits an own message: Enter sends the new text, Escape and an unchanged text send nothing', async () => {
    const user = userEvent.setup();
    show({ user_id: '1' });
    await user.click(screen.getByRole('button', { name: 'Edit message' }));
    const box = screen.getByRole('textbox', { name: 'Edit message' });
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('textbox', { name: 'Edit message' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Edit message' }));
    await user.keyboard('{Enter}');
    expect(socket.emitsOf('message:edit')).toEqual([]);
    await user.click(screen.getByRole('button', { name: 'Edit message' }));
    await user.clear(screen.getByRole('textbox', { name: 'Edit message' }));
    await user.type(screen.getByRole('textbox', { name: 'Edit message' }), '  hello again {Enter}');
    expect(socket.emitsOf('message:edit')).toEqual([{ messageId: 10, content: 'hello again' }]);
    expect(box).not.toBeInTheDocument();
  });

  it('reacts from the quick list and toggles through a chip', async () => {
    const user = userEvent.setup();
    show({ reactions: [{ emoji: '🎉', users: ['1', '3'], count: 2, reacted: true }] });
    await user.click(screen.getByRole('button', { name: 'Add reaction' }));
    await user.click(screen.getByRole('button', { name: '😂' }));
    const chip = screen.getByRole('button', { name: '🎉 2' });
    expect(chip).toHaveAttribute('aria-pressed', 'true');
    await user.click(chip);
    expect(socket.emitsOf('message:react')).toEqual([
      { messageId: 10, emoji: '😂' },
      { messageId: 10, emoji: '🎉' },
    ]);
  });

  it('asks the list to confirm a delete', async () => {
    const asked: ChatMessage[] = [];
    show({ user_id: '1' }, { onDelete: (message) => asked.push(message) });
    await userEvent.setup().click(screen.getByRole('button', { name: 'Delete message' }));
    expect(asked.map((m) => m.id)).toEqual([10]);
    expect(socket.emitsOf('message:delete')).toEqual([]);
  });
});

describe('message content', () => {
  it('never turns the text into HTML, and keeps its lines', () => {
    const { container } = show({ content: '<img src=x onerror=alert(1)>\nsecond line', edited: 1 });
    expect(container.querySelector('img')).toBeNull();
    expect(screen.getByText('<img src=x onerror=alert(1)>')).toBeInTheDocument();
    expect(screen.getByText('second line')).toBeInTheDocument();
    expect(screen.getByText('(edited)')).toBeInTheDocument();
  });

  it('shows the answered message and where a forward comes from', () => {
    show({ reply_to: 3, forward_from_user: 'kim', forward_from_channel: 'news' }, { replied: { ...base, id: 3, display_name: 'Ana', content: 'first line\nsecond' } });
    expect(screen.getByText('Reply to Ana:')).toBeInTheDocument();
    expect(screen.getByText('first line')).toBeInTheDocument();
    expect(screen.getByText('Forwarded from kim · #news')).toBeInTheDocument();
  });

  it('draws images inline, sound with a player and its deletion time, other files as links', () => {
    show({
      attachments: [
        { url: '/uploads/chat/photo%20one.png', mime: 'image/png', size: 10 },
        { url: '/uploads/chat/voice-message.webm', mime: 'audio/webm', size: 10 },
        { url: '/uploads/chat/notes.pdf', mime: 'application/pdf', size: 10 },
        { url: 'javascript:alert(1)', mime: 'application/pdf', size: 10 },
      ],
      voice_expires_at: 1_700_000_000_000 + 3 * 86_400_000 + 5_000,
    });
    expect(screen.getByRole('img', { name: 'photo one.png' })).toHaveAttribute('src', `${REALM}/uploads/chat/photo%20one.png`);
    expect(screen.getByLabelText('Voice message').tagName).toBe('AUDIO');
    expect(screen.getByText('Deletes in 3 days')).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'notes.pdf' })).toHaveAttribute('href', `${REALM}/uploads/chat/notes.pdf`);
    expect(screen.queryByRole('link', { name: /alert/ })).toBeNull();
  });
});

describe('covered attachments', () => {
  it.each([
    { case: 'the message tags every attachment', message: { nsfw_tags: ['lewd'] }, attachmentTags: undefined },
    { case: 'an attachment carries its own tag', message: {}, attachmentTags: ['spoiler'] },
  ])('stay covered while the content preferences are unknown: $case', ({ message, attachmentTags }) => {
    show({ ...message, attachments: [{ url: '/uploads/chat/hidden.png', mime: 'image/png', size: 10, ...(attachmentTags ? { nsfw_tags: attachmentTags } : {}) } as never] });
    expect(screen.queryByRole('img', { name: 'hidden.png' })).toBeNull();
    expect(screen.getByRole('group', { name: 'Sensitive attachment' })).toBeInTheDocument();
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Show' })));
    expect(screen.getByRole('img', { name: 'hidden.png' })).toBeInTheDocument();
  });

  it('draws an attachment its text places inline only there', () => {
    const { container } = show({ content: 'before <img1> after', attachments: [{ url: '/uploads/chat/inline.png', mime: 'image/png', size: 10 }] });
    expect(container.querySelectorAll('img[alt="inline.png"]')).toHaveLength(1);
  });
});

describe('an own message that failed to send', () => {
  function failedMessage(): ChatMessage {
    configureRealtime(createFakeHost({ activeRealm: REALM }));
    // No socket for the realm: the message fails at once. The socket comes back afterwards.
    fakes.registry.forget(REALM);
    sendMessage({ channelId: '5', content: 'lost words' }, { userId: '1', username: 'me' });
    socket = fakes.registry.open(REALM, 'token').socket as FakeSocket;
    return useMessageStore.getState().messagesByChannel['5'][0];
  }

  it('offers Retry, which sends it again under the same nonce', async () => {
    const failed = failedMessage();
    expect(failed.status).toBe('failed');
    show(failed, { rights: MEMBER });
    expect(screen.getByText('Failed to send')).toBeInTheDocument();
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Retry' })));
    expect(useMessageStore.getState().messagesByChannel['5'].map((m) => m.status)).toEqual(['sending']);
    expect(socket.emitsOf('message:send')).toMatchObject([{ content: 'lost words', client_nonce: failed.client_nonce }]);
    expect(actionNames()).toEqual([]);
  });

  it('offers Dismiss, which removes it', async () => {
    const failed = failedMessage();
    show(failed);
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Dismiss' })));
    expect(useMessageStore.getState().messagesByChannel['5']).toEqual([]);
  });
});
