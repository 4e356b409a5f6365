import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { NETWORK_DOWN, status, stubHttp } from '../../test/httpStub';
import { WebhookScreen } from './WebhookScreen';

const REALM = 'http://realm.test';
const BASE = `${REALM}/api/channels/5/webhooks`;
const OWNER = { kind: 'channel' as const, id: '5' };
const simpleHook = { id: 1, name: 'Deploys', authMode: 'simple', enabled: true, ipLockEnabled: true, lockedIp: '10.0.0.2', inboundUrl: `${REALM}/api/webhooks/1/inbound`, secretPreview: 'abcd…', lastDeliveryStatus: 'pending' };
const securedHook = { id: 2, name: 'Signed', enabled: true, inboundUrl: `${REALM}/api/webhooks/2/inbound`, lastDeliveryStatus: 'http_502' };

describe('webhooks of a channel', () => {
  let http: ReturnType<typeof stubHttp>;
  let handlers: Record<string, () => unknown>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    handlers = { [`GET ${BASE}`]: () => ({ webhooks: [simpleHook, securedHook] }) };
    // Looked up on every request, so a case can change an answer halfway.
    http = stubHttp(handlers);
  });
  afterEach(() => http.stop());

  it('lists one mode at a time, a webhook without a mode counting as secured, with its delivery state', async () => {
    render(<WebhookScreen owner={OWNER} />);
    const simple = await screen.findByRole('listitem', { name: 'Deploys' });
    expect(within(simple).getByText('Last delivery: Queued')).toBeInTheDocument();
    expect(screen.queryByRole('listitem', { name: 'Signed' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Secured Webhooks' }));
    expect(within(screen.getByRole('listitem', { name: 'Signed' })).getByText('Last delivery: Failed')).toBeInTheDocument();
    expect(screen.queryByRole('listitem', { name: 'Deploys' })).toBeNull();
  });

  it('creates a secured webhook without an address lock and shows its address and secret once', async () => {
    handlers[`POST ${BASE}`] = () => ({ webhook: { id: 3, name: 'CI', authMode: 'secured', inboundUrl: `${REALM}/api/webhooks/3/inbound` }, signingSecret: 'full-secret-value' });
    render(<WebhookScreen owner={OWNER} />);
    await screen.findByRole('listitem', { name: 'Deploys' });
    fireEvent.click(screen.getByRole('button', { name: 'Secured Webhooks' }));
    fireEvent.click(screen.getByRole('button', { name: 'Create Webhook' }));
    const form = screen.getByRole('form', { name: 'New webhook' });
    fireEvent.click(within(form).getByRole('button', { name: 'Save' }));
    expect(within(form).getByText('Webhook name required')).toBeInTheDocument();
    expect(http.count(`POST ${BASE}`)).toBe(0);
    fireEvent.change(within(form).getByLabelText('Name'), { target: { value: 'CI' } });
    fireEvent.click(within(form).getByRole('checkbox', { name: 'Send events to a callback URL' }));
    fireEvent.change(within(form).getByLabelText('Callback URL'), { target: { value: 'https://ci.test/hook' } });
    fireEvent.click(within(form).getByRole('button', { name: 'Save' }));
    const notice = await screen.findByRole('region', { name: 'CI' });
    expect(within(notice).getByText('full-secret-value')).toBeInTheDocument();
    expect(http.calls.find((call) => call.method === 'POST')?.body).toEqual({
      authMode: 'secured',
      name: 'CI',
      inboundEnabled: true,
      outboundEnabled: true,
      ipLockEnabled: false,
      callbackUrl: 'https://ci.test/hook',
      actionFlags: { allowMessageCreate: true },
    });
    fireEvent.click(within(notice).getByRole('button', { name: 'Done' }));
    expect(screen.queryByText('full-secret-value')).toBeNull();
  });

  it.each([
    { action: 'Reset IP Lock', request: `PATCH ${BASE}/1`, body: { resetIpLock: true }, fallback: 'Failed to reset IP lock' },
    { action: 'Regenerate secret', request: `POST ${BASE}/1/regenerate-secret`, body: {}, fallback: 'Failed to regenerate secret' },
    { action: 'Enabled', request: `PATCH ${BASE}/1`, body: { enabled: false }, fallback: 'Failed to update webhook' },
  ])('"$action" sends $body, and a failure shows the realm\'s error or "$fallback"', async ({ action, request, body, fallback }) => {
    handlers[request] = () => status(403, { error: 'Missing permission: MANAGE_WEBHOOKS' });
    render(<WebhookScreen owner={OWNER} />);
    const item = await screen.findByRole('listitem', { name: 'Deploys' });
    const control = action === 'Enabled' ? within(item).getByRole('switch', { name: action }) : within(item).getByRole('button', { name: action });
    fireEvent.click(control);
    expect(await screen.findByRole('alert')).toHaveTextContent('Missing permission: MANAGE_WEBHOOKS');
    expect(http.calls.find((call) => `${call.method} ${call.url}` === request)?.body).toEqual(body);
    handlers[request] = () => NETWORK_DOWN;
    fireEvent.click(control);
    await waitFor(() => expect(screen.getByRole('alert')).toHaveTextContent(fallback));
  });

  it('deletes only after the confirmation and drops the webhook from the list', async () => {
    handlers[`DELETE ${BASE}/1`] = () => ({ ok: true });
    render(<WebhookScreen owner={OWNER} />);
    const item = await screen.findByRole('listitem', { name: 'Deploys' });
    fireEvent.click(within(item).getByRole('button', { name: 'Delete' }));
    expect(http.count(`DELETE ${BASE}/1`)).toBe(0);
    fireEvent.click(within(within(item).getByRole('group', { name: 'Delete Deploys?' })).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByRole('listitem', { name: 'Deploys' })).toBeNull());
  });

  it('says so when the list cannot be loaded', async () => {
    handlers[`GET ${BASE}`] = () => NETWORK_DOWN;
    render(<WebhookScreen owner={OWNER} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to load webhooks');
  });
});
