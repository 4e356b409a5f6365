import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { NETWORK_DOWN, stubHttp } from '../../test/httpStub';
import { readAdminBot, type AdminBot } from './botAdminModel';
import { BotCard } from './BotCard';

const REALM = 'http://realm.test';
const custom = readAdminBot({ id: 3, username: 'deploy_bot', kind: null, enabled: true, requestedScopes: ['interactions'], hasToken: true })!;
const pending = readAdminBot({ id: 4, username: 'weather', displayName: 'Weather', kind: 'plugin', pluginStatus: 'pending', enabled: true })!;

describe('a bot of the list', () => {
  let http: ReturnType<typeof stubHttp>;
  let handlers: Record<string, (call: { body: unknown }) => unknown>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    handlers = {};
    http = stubHttp(handlers);
  });
  afterEach(() => http.stop());

  function show(bot: AdminBot) {
    const props = { onChanged: vi.fn(), onRemoved: vi.fn(), onToken: vi.fn() };
    render(
      <ul>
        <BotCard serverUrl={REALM} bot={bot} {...props} />
      </ul>,
    );
    return props;
  }

  it('approves a plugin waiting for approval; plugins have no token and cannot be deleted', async () => {
    handlers[`POST ${REALM}/api/bots/4/install`] = () => ({ bot: { id: 4, username: 'weather', kind: 'plugin', pluginStatus: 'installing' } });
    const { onChanged } = show(pending);
    expect(screen.getByText('@weather · Plugin · Waiting for approval')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Regenerate token' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Delete' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Approve' }));
    await waitFor(() => expect(onChanged).toHaveBeenCalledWith(expect.objectContaining({ id: '4', pluginStatus: 'installing' })));
  });

  it.each(['avatar', 'banner'] as const)('uploads the %s as the single multipart field of that name', async (kind) => {
    handlers[`POST ${REALM}/api/bots/3/${kind}`] = () => ({ bot: { id: 3, username: 'deploy_bot' } });
    show(custom);
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    const file = new File(['png'], 'face.png', { type: 'image/png' });
    fireEvent.change(screen.getByLabelText(kind === 'avatar' ? 'Upload avatar' : 'Upload banner'), { target: { files: [file] } });
    await waitFor(() => expect(http.calls).toHaveLength(1));
    const form = http.calls[0].body as FormData;
    expect([...form.keys()]).toEqual([kind]);
    expect((form.get(kind) as File).name).toBe('face.png');
  });

  it('saves the profile and the requested scopes, "interactions" always among them', async () => {
    handlers[`PATCH ${REALM}/api/bots/3/profile`] = () => ({ bot: { id: 3, username: 'deploy_bot', displayName: 'Deployer' } });
    handlers[`PATCH ${REALM}/api/bots/3`] = () => ({ bot: { id: 3, username: 'deploy_bot' } });
    show(custom);
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    fireEvent.change(screen.getByLabelText('Display name'), { target: { value: ' Deployer ' } });
    fireEvent.change(screen.getByLabelText('Bio'), { target: { value: 'Ships things.' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save profile' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save scopes' })).toBeEnabled());
    fireEvent.click(screen.getByRole('checkbox', { name: /Read your profile/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Save scopes' }));
    await waitFor(() => expect(http.calls).toHaveLength(2));
    expect(http.calls.map((call) => call.body)).toEqual([{ displayName: 'Deployer', bio: 'Ships things.' }, { requestedScopes: ['interactions', 'profile'] }]);
  });

  it('hands a regenerated token up to be shown once, and words a failure', async () => {
    handlers[`POST ${REALM}/api/bots/3/regenerate-token`] = () => ({ bot: { id: 3, username: 'deploy_bot' }, token: 'whb_new' });
    const { onToken } = show(custom);
    fireEvent.click(screen.getByRole('button', { name: 'Regenerate token' }));
    await waitFor(() => expect(onToken).toHaveBeenCalledWith('whb_new'));
    handlers[`DELETE ${REALM}/api/bots/3`] = () => NETWORK_DOWN;
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    fireEvent.click(within(screen.getByRole('group', { name: 'Delete deploy_bot?' })).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to delete bot');
  });
});
