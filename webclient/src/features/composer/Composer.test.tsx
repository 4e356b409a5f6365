import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useMemberStore } from '../../stores/memberStore';
import { installFakeSockets, type FakeSocket } from '../../realtime/testing/fakeSocket';
import { status, stubHttp } from '../../test/httpStub';
import { PERMISSIONS as P } from '../permissions';
import { useBotCommandStore } from './botCommandStore';
import { Composer } from './Composer';
import { composerKey, useReplyTarget } from './replyTarget';

const REALM = 'http://realm.test';
const EVERYTHING = P.VIEW_CHANNELS | P.SEND_MESSAGES | P.ATTACH_FILES | P.SCHEDULE_MESSAGES | P.SEND_MESSAGES_IN_THREADS;
const echo = { name: 'echo', botId: 4, options: [{ name: 'text' }], bot: { username: 'echo', displayName: 'Echo' } };

function setUp(permissions: bigint = EVERYTHING, extra: Record<string, unknown> = {}) {
  useAuthStore.getState().patch({ serverUrl: REALM, isAuthenticated: true, user: { id: '9', username: 'wren', accountType: 'local', permissions: Number(permissions) } });
  useChannelStore.getState().setChannels([{ id: '1', name: 'general', type: 'text', position: 0, effective_permissions: Number(permissions), ...extra }]);
  useMemberStore.getState().setMembers([{ username: 'alice' }, { username: 'albert' }]);
}

const renderComposer = (threadId: string | null = null) => render(<Composer serverUrl={REALM} channelId="1" threadId={threadId} label="Message #general" />);
const field = () => screen.getByRole('textbox', { name: 'Message #general' });
const type = (text: string) => fireEvent.change(field(), { target: { value: text, selectionStart: text.length } });
const press = (key: string, init: Partial<KeyboardEventInit> = {}) => fireEvent.keyDown(field(), { key, ...init });
let socket: FakeSocket;
const sent = () => socket.emitsOf('message:send') as Record<string, unknown>[];
const sentInput = (index = 0) => sent()[index];
const invocations = () => socket.emitsOf('interaction:invoke');
const answerInvoke = (answer: unknown) => socket.ackAnswers.set('interaction:invoke', answer);

describe('Composer', () => {
  let http: ReturnType<typeof stubHttp>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    const { registry } = installFakeSockets();
    socket = registry.open(REALM, 'token').socket as FakeSocket;
    socket.serverSays('connect');
    answerInvoke({ status: 'ok', interactionId: 'i' });
    http = stubHttp({
      [`GET ${REALM}/api/bots/commands`]: () => ({ commands: [echo] }),
      [`GET ${REALM}/api/roles`]: () => [{ name: 'Mods', position: 3 }],
      [`GET ${REALM}/api/expressions`]: () => [],
    });
    setUp();
    return () => http.stop();
  });

  it('sends the trimmed text on Enter as a reply, keeps Shift+Enter for a new line, and empties the field', () => {
    renderComposer();
    act(() => useReplyTarget.getState().setReplyTarget(composerKey('1'), { id: 55, channel_id: 1, content: 'hi', created_at: 1, username: 'alice', display_name: 'Alice' }));
    expect(screen.getByText('Replying to Alice')).toBeInTheDocument();
    type('  hello there  ');
    press('Enter', { shiftKey: true });
    expect(sent()).toEqual([]);
    press('Enter');
    expect(sentInput()).toMatchObject({ channelId: '1', threadId: null, content: 'hello there', attachments: [], replyToId: 55, scheduled_at: null });
    expect(field()).toHaveValue('');
    expect(screen.queryByText('Replying to Alice')).toBeNull();
    press('Enter');
    expect(sent()).toHaveLength(1);
  });

  it('invokes a bot command with its argument instead of sending it', async () => {
    renderComposer();
    await waitFor(() => expect(useBotCommandStore.getState().commands).toHaveLength(1));
    type('/echo  say this ');
    press('Escape');
    press('Enter');
    await waitFor(() => expect(invocations()).toEqual([{ botId: 4, command: 'echo', channelId: '1', threadId: null, options: { text: 'say this' } }]));
    expect(sent()).toEqual([]);
    expect(field()).toHaveValue('');
  });

  it.each([
    [{ status: 'denied' }, 'You have denied this bot — allow it from its profile to use commands.'],
    [{ status: 'bot_offline' }, 'Echo is offline right now.'],
    [{ status: 'unknown_command' }, 'That command no longer exists.'],
    [{ status: 'unknown_bot' }, 'That bot no longer exists.'],
    [{ status: 'error', error: 'Option text is required' }, 'Option text is required'],
    [{}, 'Command failed'],
  ])('says why a command failed (%j) and gives the text back', async (answer, text) => {
    answerInvoke(answer);
    renderComposer();
    await waitFor(() => expect(useBotCommandStore.getState().commands).toHaveLength(1));
    type('/echo x');
    press('Escape');
    press('Enter');
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(field()).toHaveValue('/echo x');
  });

  it('asks for consent and runs the command again once it is allowed', async () => {
    answerInvoke({ status: 'consent_required', bot: { displayName: 'Echo' }, requestedScopes: ['interactions'] });
    http.stop();
    const consent = vi.fn(() => ({ ok: true }));
    http = stubHttp({ [`GET ${REALM}/api/bots/commands`]: () => ({ commands: [echo] }), [`PUT ${REALM}/api/bots/4/consent`]: consent });
    renderComposer();
    await waitFor(() => expect(useBotCommandStore.getState().commands).toHaveLength(1));
    type('/echo hi');
    press('Escape');
    press('Enter');
    const dialog = await screen.findByRole('dialog', { name: 'Echo' });
    answerInvoke({ status: 'ok', interactionId: 'i' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Allow' }));
    await waitFor(() => expect(invocations()).toHaveLength(2));
    expect(invocations()[1]).toEqual(invocations()[0]);
    expect(http.calls.find((call) => call.method === 'PUT')?.body).toEqual({ decision: 'allowed', scopes: { interactions: true } });
  });

  it('shows a bot reply under the composer the command was run from', () => {
    renderComposer('7');
    act(() => {
      useBotCommandStore.getState().addEphemeral({ id: 'a', channelId: '1', threadId: null, content: 'for the channel', botName: 'Echo' });
      useBotCommandStore.getState().addEphemeral({ id: 'b', channelId: '1', threadId: '7', content: 'for the thread', botName: 'Echo' });
    });
    const replies = screen.getByRole('list', { name: 'Replies only you can see' });
    expect(within(replies).getByText('for the thread')).toBeInTheDocument();
    expect(within(replies).queryByText('for the channel')).toBeNull();
    fireEvent.click(within(replies).getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByRole('list', { name: 'Replies only you can see' })).toBeNull();
  });

  it('sends a slash text that names no command as a message', async () => {
    renderComposer();
    await waitFor(() => expect(useBotCommandStore.getState().commands).toHaveLength(1));
    type('/shrug fine');
    press('Enter');
    expect(sentInput()).toMatchObject({ content: '/shrug fine' });
  });

  it('holds the message while an upload failed, and sends ready attachments after the content check', async () => {
    http.stop();
    let answer: unknown = status(413, { error: 'too big' });
    http = stubHttp({ [`POST ${REALM}/api/uploads/chat`]: () => answer, [`GET ${REALM}/api/bots/commands`]: () => ({ commands: [] }) });
    const { container } = renderComposer();
    const input = container.querySelector('input[type=file]') as HTMLInputElement;
    fireEvent.change(input, { target: { files: [new File(['x'], 'huge.bin')] } });
    expect(await screen.findByText('File too large. Max upload size exceeded.')).toBeInTheDocument();
    type('with file');
    press('Enter');
    expect(sent()).toEqual([]);
    expect(field()).toHaveValue('with file');

    fireEvent.click(screen.getByRole('button', { name: 'Remove huge.bin' }));
    answer = { url: '/uploads/chat/a.png', mime: 'image/png', size: 3, thumbnailUrl: null };
    fireEvent.change(input, { target: { files: [new File(['png'], 'a.png', { type: 'image/png' })] } });
    await screen.findByText('Ready');
    press('Enter');
    const dialog = screen.getByRole('dialog', { name: 'NSFW Media Check' });
    fireEvent.click(within(dialog).getAllByRole('checkbox', { name: 'Spoiler' })[0]);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Send with Tags' }));
    expect(sentInput()).toMatchObject({ content: 'with file', attachments: [{ url: '/uploads/chat/a.png', mime: 'image/png', size: 3 }], nsfwTags: ['spoiler'] });
    expect(screen.queryByText('a.png')).toBeNull();
  });

  it('schedules a "@schedule" message only for a time in range', () => {
    renderComposer();
    type('@schedule  see you later');
    press('Escape');
    press('Enter');
    const dialog = screen.getByRole('dialog', { name: 'Schedule Message' });
    const when = within(dialog).getByLabelText('Send at');
    fireEvent.change(when, { target: { value: '2001-01-01T10:00' } });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Time must be at least 1 minute in the future');
    expect(within(dialog).getByRole('button', { name: 'Schedule' })).toBeDisabled();
    fireEvent.change(when, { target: { value: '2999-01-01T10:00' } });
    expect(within(dialog).getByRole('alert')).toHaveTextContent('Time must be within 30 days');

    const soon = new Date(Date.now() + 2 * 3600_000);
    const pad = (n: number) => String(n).padStart(2, '0');
    fireEvent.change(when, { target: { value: `${soon.getFullYear()}-${pad(soon.getMonth() + 1)}-${pad(soon.getDate())}T${pad(soon.getHours())}:${pad(soon.getMinutes())}` } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Schedule' }));
    const scheduledAt = sentInput().scheduled_at as number;
    expect(sentInput()).toMatchObject({ content: 'see you later' });
    expect(Math.abs(scheduledAt - Math.floor(soon.getTime() / 60_000) * 60)).toBeLessThan(1);
  });

  it('keeps a scheduled text when there is no connection to send it over', () => {
    socket.serverSays('disconnect', 'transport close');
    renderComposer();
    type('@schedule later');
    press('Escape');
    press('Enter');
    fireEvent.click(within(screen.getByRole('dialog', { name: 'Schedule Message' })).getByRole('button', { name: 'Schedule' }));
    expect(sent()).toEqual([]);
    expect(screen.getByRole('alert')).toHaveTextContent('Not connected');
    expect(field()).toHaveValue('@schedule later');
  });

  it.each([
    ['without the right to schedule', EVERYTHING & ~P.SCHEDULE_MESSAGES, 'You do not have permission to schedule messages here.'],
  ])('refuses "@schedule" %s', (_name, permissions, text) => {
    setUp(permissions);
    renderComposer();
    type('@schedule x');
    press('Escape');
    press('Enter');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('alert')).toHaveTextContent(text);
  });

  it.each([
    ['a channel without SEND_MESSAGES', P.VIEW_CHANNELS | P.SEND_MESSAGES_IN_THREADS, null, 'text'],
    ['a thread without SEND_MESSAGES_IN_THREADS', P.VIEW_CHANNELS | P.SEND_MESSAGES, '7', 'text'],
    ['a forum post without SEND_MESSAGES_IN_POSTS', P.VIEW_CHANNELS | P.SEND_MESSAGES | P.SEND_MESSAGES_IN_THREADS, '7', 'forum'],
  ])('shows a read-only hint in %s', (_name, permissions, threadId, type) => {
    setUp(permissions, { type });
    renderComposer(threadId);
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.getByText('You do not have permission to send messages here.')).toBeInTheDocument();
  });

  it('lets a forum post be answered with SEND_MESSAGES_IN_POSTS alone', () => {
    setUp(P.VIEW_CHANNELS | P.SEND_MESSAGES_IN_POSTS, { type: 'forum' });
    renderComposer('7');
    type('reply to the post');
    press('Enter');
    expect(sentInput()).toMatchObject({ content: 'reply to the post', threadId: '7' });
  });

  it('keeps each channel\'s text and leaves its uploads behind when another channel is shown', async () => {
    http.stop();
    http = stubHttp({ [`POST ${REALM}/api/uploads/chat`]: () => ({ url: '/uploads/chat/p.png', mime: 'image/png', size: 3 }) });
    useChannelStore.getState().setChannels([
      { id: '1', name: 'general', type: 'text', position: 0, effective_permissions: Number(EVERYTHING) },
      { id: '2', name: 'random', type: 'text', position: 1, effective_permissions: Number(EVERYTHING) },
    ]);
    const { container, rerender } = renderComposer();
    type('draft for general');
    fireEvent.change(container.querySelector('input[type=file]') as HTMLInputElement, { target: { files: [new File(['x'], 'kept.png')] } });
    await screen.findByText('Ready');
    rerender(<Composer serverUrl={REALM} channelId="2" label="Message #random" />);
    expect(screen.getByRole('textbox', { name: 'Message #random' })).toHaveValue('');
    expect(screen.queryByText('kept.png')).toBeNull();
    rerender(<Composer serverUrl={REALM} channelId="1" label="Message #general" />);
    expect(field()).toHaveValue('draft for general');
  });

  it('uploads files pasted into the field', async () => {
    http.stop();
    http = stubHttp({ [`POST ${REALM}/api/uploads/chat`]: () => ({ url: '/uploads/chat/p.png', mime: 'image/png', size: 3 }) });
    renderComposer();
    fireEvent.paste(field(), { clipboardData: { files: [new File(['png'], 'pasted.png', { type: 'image/png' })] } });
    expect(await screen.findByRole('button', { name: 'Remove pasted.png' })).toBeInTheDocument();
    await screen.findByText('Ready');
  });

  it('hides attaching without ATTACH_FILES', () => {
    setUp(P.VIEW_CHANNELS | P.SEND_MESSAGES);
    renderComposer();
    expect(screen.queryByRole('button', { name: 'Attach files' })).toBeNull();
    expect(field()).toBeInTheDocument();
  });

  it('counts down slow mode after a send', () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    try {
      setUp(EVERYTHING, { slowmode: 5 });
      renderComposer();
      type('one');
      press('Enter');
      expect(screen.getByRole('status')).toHaveTextContent('Slow mode: wait 5s');
      type('two');
      press('Enter');
      expect(sent()).toHaveLength(1);
      act(() => vi.advanceTimersByTime(5_100));
      expect(screen.queryByRole('status')).toBeNull();
      press('Enter');
      expect(sent()).toHaveLength(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it('suggests mentions and inserts the highlighted one with the keyboard', async () => {
    renderComposer();
    type('hi @al');
    const list = screen.getByRole('listbox', { name: 'Suggestions' });
    expect(within(list).getAllByRole('option').map((option) => option.textContent)).toEqual(['@alice', '@albert']);
    press('ArrowDown');
    expect(within(list).getAllByRole('option')[1]).toHaveAttribute('aria-selected', 'true');
    press('Enter');
    expect(field()).toHaveValue('hi @albert ');
    expect(sent()).toEqual([]);
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('puts the caret after a chosen suggestion at once, so the next key lands there', () => {
    renderComposer();
    fireEvent.change(field(), { target: { value: 'hi @al, see', selectionStart: 6 } });
    press('Tab');
    expect(field()).toHaveValue('hi @alice , see');
    expect((field() as HTMLTextAreaElement).selectionStart).toBe('hi @alice '.length);
  });
});
