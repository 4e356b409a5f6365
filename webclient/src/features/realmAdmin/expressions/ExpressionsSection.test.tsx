import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { useAuthStore } from '../../../stores/authStore';
import { status, stubHttp } from '../../../test/httpStub';
import { ExpressionsSection } from '../sections/ExpressionsSection';

const REALM = 'http://realm.test';
const png = (name: string) => new File(['png'], name, { type: 'image/png' });

describe('Expressions section', () => {
  let stub: ReturnType<typeof stubHttp>;
  let stored: { id: number; type: string; name: string; file_url: string }[];
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM, token: 'token', isAuthenticated: true });
    stored = [{ id: 1, type: 'stickers', name: 'old_sticker', file_url: '/uploads/server/s.png' }];
    stub = stubHttp({
      [`GET ${REALM}/api/expressions`]: () => stored,
      [`GET ${REALM}/api/expressions/limits`]: () => ({ maxEmotes: 3 }),
      [`POST ${REALM}/api/expressions/emotes`]: ({ body }) => {
        const form = body as FormData;
        const file = form.get('file') as File;
        if (file.name === 'taken.png') return status(409, { error: 'An expression named taken already exists' });
        stored = [...stored, { id: stored.length + 1, type: 'emotes', name: String(form.get('name')), file_url: `/uploads/server/${file.name}` }];
        return stored[stored.length - 1];
      },
    });
  });
  afterEach(() => stub.stop());

  it('uploads three files one by one, keeps going past the one that fails, reloads and shows the failure', async () => {
    render(<ExpressionsSection serverUrl={REALM} />);
    const emotes = await screen.findByRole('region', { name: /Max Emotes/ });
    expect(within(emotes).getByText('0/3')).toBeInTheDocument();
    expect(within(emotes).getByText('No max emotes yet.')).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'old_sticker' })).toHaveAttribute('src', `${REALM}/uploads/server/s.png`);

    fireEvent.change(screen.getByLabelText('Files'), { target: { files: [png('wave.png'), png('taken.png'), png('cheer.png')] } });
    expect(screen.getByLabelText('Name')).toBeDisabled();
    expect(screen.getByText('Use per-file name fields below')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Name for cheer.png'), { target: { value: 'cheer_up' } });
    fireEvent.click(screen.getByRole('button', { name: 'Upload' }));

    expect(await screen.findByRole('alert')).toHaveTextContent(/^taken\.png: An expression named taken already exists$/);
    const posts = stub.calls.filter((call) => call.method === 'POST').map((call) => (call.body as FormData).get('name'));
    expect(posts).toEqual(['wave', 'taken', 'cheer_up']);
    expect(stub.count(`GET ${REALM}/api/expressions`)).toBe(2);
    await waitFor(() => expect(within(emotes).getByText('2/3')).toBeInTheDocument());
    expect(within(emotes).getByRole('img', { name: 'cheer_up' })).toBeInTheDocument();
  });

  it.each([
    ['no file', [], 'Select one or more files to upload'],
    ['one file without a name', [png('wave.png')], 'Expression name is required for single-file upload'],
  ])('refuses %s before sending anything', async (_name, files, message) => {
    render(<ExpressionsSection serverUrl={REALM} />);
    await screen.findByRole('region', { name: /Max Emotes/ });
    fireEvent.change(screen.getByLabelText('Files'), { target: { files } });
    fireEvent.click(screen.getByRole('button', { name: 'Upload' }));
    expect(await screen.findByText(message)).toBeInTheDocument();
    expect(stub.count(`POST ${REALM}/api/expressions/emotes`)).toBe(0);
  });

  it('deletes an expression only after the confirmation', async () => {
    stub = stubHttp({
      [`GET ${REALM}/api/expressions`]: () => stored,
      [`DELETE ${REALM}/api/expressions/1`]: () => ({ ok: true }),
    });
    render(<ExpressionsSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Delete old_sticker' }));
    const confirm = screen.getByRole('alertdialog', { name: 'Delete expression' });
    expect(confirm).toHaveTextContent('Delete this expression?');
    fireEvent.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByRole('img', { name: 'old_sticker' })).not.toBeInTheDocument());
    expect(stub.count(`DELETE ${REALM}/api/expressions/1`)).toBe(1);
  });
});
