import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { installFakeSockets, type FakeSocket } from '../../realtime/testing/fakeSocket';
import { stubHttp } from '../../test/httpStub';
import { PERMISSIONS as P } from '../permissions';
import { Composer } from './Composer';

const REALM = 'http://realm.test';

/** Plays the browser's recorder: one chunk of sound when stopped. */
class FakeRecorder {
  static isTypeSupported = () => true;
  state = 'inactive';
  mimeType = 'audio/webm';
  ondataavailable: ((event: { data: Blob }) => void) | null = null;
  onstop: (() => void) | null = null;
  constructor(readonly stream: { getTracks: () => { stop: () => void }[] }) {}
  start() {
    this.state = 'recording';
  }
  stop() {
    this.state = 'inactive';
    this.ondataavailable?.({ data: new Blob(['sound'], { type: 'audio/webm' }) });
    this.onstop?.();
  }
}

describe('voice messages', () => {
  let socket: FakeSocket;
  let http: ReturnType<typeof stubHttp>;
  const uploads: FormData[] = [];
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    uploads.length = 0;
    vi.stubGlobal('MediaRecorder', FakeRecorder);
    Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: { getUserMedia: async () => ({ getTracks: () => [{ stop() {} }] }) } });
    const { registry } = installFakeSockets();
    socket = registry.open(REALM, 'token').socket as FakeSocket;
    socket.serverSays('connect');
    http = stubHttp({
      [`GET ${REALM}/api/bots/commands`]: () => ({ commands: [] }),
      [`POST ${REALM}/api/uploads/chat`]: (call) => {
        uploads.push(call.body as FormData);
        return { url: '/uploads/chat/v.webm', mime: '', size: 5 };
      },
    });
    const all = Number(P.SEND_MESSAGES | P.ATTACH_FILES | P.SEND_VOICE_MESSAGES);
    useAuthStore.getState().patch({ serverUrl: REALM, user: { id: '1', username: 'wren', accountType: 'local', permissions: all } });
    useChannelStore.getState().setChannels([{ id: '1', name: 'general', type: 'text', position: 0, effective_permissions: all }]);
  });
  afterEach(() => {
    http.stop();
    vi.unstubAllGlobals();
  });

  async function recordAndSend(choice: string | null) {
    render(<Composer serverUrl={REALM} channelId="1" label="Message #general" />);
    fireEvent.click(screen.getByRole('button', { name: 'Record voice message' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Stop recording' }));
    const dialog = screen.getByRole('dialog', { name: 'Send Voice Message' });
    expect(within(dialog).getByRole('radio', { name: "Don't Auto Delete" })).toBeChecked();
    expect(within(dialog).getAllByRole('radio').map((radio) => radio.closest('label')?.textContent)).toEqual([
      '30 minutes',
      '3 days',
      '7 days',
      '14 days',
      '30 days',
      "Don't Auto Delete",
    ]);
    if (choice) fireEvent.click(within(dialog).getByRole('radio', { name: choice }));
    await act(async () => fireEvent.click(within(dialog).getByRole('button', { name: 'Send' })));
    await waitFor(() => expect(socket.emitsOf('message:send')).toHaveLength(1));
    return socket.emitsOf('message:send')[0] as Record<string, unknown>;
  }

  it('uploads the recording as voice-message.webm and sends it to be kept', async () => {
    const sent = await recordAndSend(null);
    expect((uploads[0].get('file') as File).name).toBe('voice-message.webm');
    expect(uploads[0].get('channelId')).toBe('1');
    expect(sent).toMatchObject({ content: '', attachments: [{ url: '/uploads/chat/v.webm', mime: 'audio/webm', size: 5 }], voice_expires_at: null });
  });

  it('sends the chosen expiry as a time from now', async () => {
    const before = Date.now();
    const sent = await recordAndSend('30 minutes');
    const expires = sent.voice_expires_at as number;
    expect(expires).toBeGreaterThanOrEqual(before + 30 * 60_000);
    expect(expires).toBeLessThanOrEqual(Date.now() + 30 * 60_000);
  });
});
