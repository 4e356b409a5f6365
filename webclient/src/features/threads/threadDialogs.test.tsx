import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useThreadStore } from '../../stores/threadStore';
import { useUIStore } from '../../stores/uiStore';
import CreateThreadDialog from './CreateThreadDialog';
import NewForumPostDialog from './NewForumPostDialog';
import { startThreadFromMessage } from './threadActions';
import { REALM_URL, serveRealm, signInLocal, stopServingRealm, type RealmCall } from './testing/fakeRealm';

const uploadedName = (call: RealmCall) => ((call.body as FormData).get('file') as File).name;
const file = (name: string, type = 'image/png') => new File(['x'], name, { type });

describe('thread dialogs', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => signInLocal());
  afterEach(stopServingRealm);

  it('"Create thread" on a message asks for a name prefilled from the message\'s first line', () => {
    startThreadFromMessage(REALM_URL, { id: 40, channel_id: 5, content: '  Shall we ship on Friday?\nDetails below', created_at: 1 });
    expect(useUIStore.getState().activeModal).toEqual({
      id: 'CreateThreadDialog',
      props: { serverUrl: REALM_URL, channelId: '5', messageId: 40, initialName: 'Shall we ship on Friday?' },
    });
  });

  describe('Create Thread', () => {
    const show = (onClose = vi.fn()) => {
      render(<CreateThreadDialog serverUrl={REALM_URL} channelId="5" messageId={40} initialName="Shall we ship?" onClose={onClose} />);
      return { onClose, dialog: screen.getByRole('dialog', { name: 'Create Thread' }) };
    };

    it('creates the thread on the message with the typed name when Enter is pressed, and opens it', async () => {
      const http = serveRealm({ 'POST /api/threads': { status: 201, data: { id: 9, channel_id: 5, name: 'Ship it' } } });
      const { onClose, dialog } = show();
      const name = within(dialog).getByRole('textbox', { name: 'Thread name' });
      expect(name).toHaveValue('Shall we ship?');
      expect(name).toHaveFocus();

      fireEvent.change(name, { target: { value: 'Ship it' } });
      fireEvent.submit(name);

      await waitFor(() => expect(onClose).toHaveBeenCalled());
      expect(http.calls[0].body).toEqual({ channelId: '5', messageId: 40, name: 'Ship it' });
      expect(useThreadStore.getState().activeThreadId).toBe('9');
    });

    it.each([
      ['an empty name', '   ', null, 'Enter a name.'],
      ['a refusal', 'Ship it', { status: 403, data: { error: 'Missing permission: CREATE_PUBLIC_THREADS' } }, 'Missing permission: CREATE_PUBLIC_THREADS'],
      ['a refusal without a reason', 'Ship it', { status: 500, data: {} }, 'The thread could not be created.'],
    ])('stays open and says why after %s', async (_case, typed, answer, said) => {
      const http = serveRealm(answer ? { 'POST /api/threads': answer } : {});
      const { onClose, dialog } = show();
      fireEvent.change(within(dialog).getByRole('textbox', { name: 'Thread name' }), { target: { value: typed } });
      fireEvent.click(within(dialog).getByRole('button', { name: 'Create' }));

      expect(await within(dialog).findByRole('alert')).toHaveTextContent(said);
      expect(onClose).not.toHaveBeenCalled();
      expect(http.calls).toHaveLength(answer ? 1 : 0);
    });
  });

  describe('New Post', () => {
    const show = () => {
      const onClose = vi.fn();
      render(<NewForumPostDialog channelId="8" channelName="ideas" onClose={onClose} />);
      const dialog = screen.getByRole('dialog', { name: 'New Post' });
      return { onClose, dialog, q: within(dialog) };
    };
    const choose = (input: HTMLElement, ...files: File[]) => fireEvent.change(input, { target: { files } });

    it('uploads the cover image and attachments, then posts the message and the thread with them', async () => {
      let uploads = 0;
      const http = serveRealm({
        'POST /api/uploads/chat': (call) => ({ data: { url: `/uploads/chat/${++uploads}-${uploadedName(call)}`, mime: 'image/png', size: 1 } }),
        'POST /api/messages/forum': { status: 201, data: { id: 55 } },
        'POST /api/threads': { status: 201, data: { id: 12, channel_id: 8, name: 'Poster ideas' } },
      });
      const { onClose, q } = show();
      fireEvent.change(q.getByRole('textbox', { name: 'Title' }), { target: { value: ' Poster ideas ' } });
      fireEvent.change(q.getByRole('textbox', { name: 'Text' }), { target: { value: 'Vote below' } });
      choose(q.getByLabelText('Cover image'), file('cover.png'));
      choose(q.getByLabelText('Attachments'), file('a.png'), file('b.pdf', 'application/pdf'));
      choose(q.getByLabelText('Attachments'), file('c.png'));
      fireEvent.click(q.getByRole('button', { name: 'Remove c.png' }));

      fireEvent.click(q.getByRole('button', { name: 'Post' }));

      await waitFor(() => expect(onClose).toHaveBeenCalled());
      expect(http.keys()).toEqual(['POST /api/uploads/chat', 'POST /api/uploads/chat', 'POST /api/uploads/chat', 'POST /api/messages/forum', 'POST /api/threads']);
      expect(http.calls.slice(0, 3).map(uploadedName)).toEqual(['cover.png', 'a.png', 'b.pdf']);
      expect((http.calls[0].body as FormData).get('channelId')).toBe('8');
      expect(http.calls[3].body).toMatchObject({ channelId: '8', content: 'Vote below', attachments: [{ url: '/uploads/chat/2-a.png' }, { url: '/uploads/chat/3-b.pdf' }] });
      expect(http.calls[4].body).toEqual({ channelId: '8', messageId: 55, name: 'Poster ideas', coverImage: '/uploads/chat/1-cover.png' });
      expect(useThreadStore.getState().forumPostsByChannel['8']?.map((p) => p.id)).toEqual([12]);
    });

    it.each([
      ['too large', { status: 413, data: { error: 'Payload too large' } }, 'big.png: File too large. Max upload size exceeded.'],
      ['refused with a reason', { status: 400, data: { error: 'File type not allowed' } }, 'big.png: File type not allowed'],
      ['refused without one', { status: 500, data: {} }, 'big.png: Upload failed'],
    ])('posts nothing when an attachment upload is %s, and keeps what was typed', async (_case, answer, said) => {
      const http = serveRealm({ 'POST /api/uploads/chat': answer });
      const { onClose, q } = show();
      fireEvent.change(q.getByRole('textbox', { name: 'Title' }), { target: { value: 'Big one' } });
      choose(q.getByLabelText('Attachments'), file('big.png'));
      fireEvent.click(q.getByRole('button', { name: 'Post' }));

      expect(await q.findByRole('alert')).toHaveTextContent(said);
      expect(http.keys()).toEqual(['POST /api/uploads/chat']);
      expect(onClose).not.toHaveBeenCalled();
      expect(q.getByRole('textbox', { name: 'Title' })).toHaveValue('Big one');
    });

    it('asks for a title before anything is sent', () => {
      const http = serveRealm({});
      const { q } = show();
      fireEvent.change(q.getByRole('textbox', { name: 'Text' }), { target: { value: 'No title' } });
      fireEvent.click(q.getByRole('button', { name: 'Post' }));
      expect(q.getByRole('alert')).toHaveTextContent('Give the post a title.');
      expect(http.calls).toEqual([]);
    });
  });
});
