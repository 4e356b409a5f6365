import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { useAuthStore } from '../../../stores/authStore';
import { status, stubHttp, type StubCall } from '../../../test/httpStub';
import { AuditLogSection } from '../sections/AuditLogSection';

const REALM = 'http://realm.test';
const LOG = `GET ${REALM}/api/moderation/audit-log`;
const entry = (id: number, action_type: string, moderator_id: number | null, extra = {}) => ({
  id,
  action_type,
  moderator_id,
  target_type: null,
  target_id: null,
  details: {},
  created_at: 1_800_000_000,
  ...extra,
});
const params = (call: StubCall) => call.config.params as Record<string, unknown>;

describe('Audit Log section', () => {
  let stub: ReturnType<typeof stubHttp>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM, token: 'token', isAuthenticated: true, user: { id: '1', username: 'admin', accountType: 'local', isOwner: false } });
  });
  afterEach(() => stub.stop());

  it('appends the next page with its users, and a group filter reloads the first page', async () => {
    stub = stubHttp({
      [LOG]: (call) => {
        const query = params(call);
        if (query.action_types) return { logs: [entry(9, 'ROLE_CREATE', 2, { details: { name: 'Helpers' } })], users: { 2: { username: 'wren' } }, cursor: null, total: 1 };
        if (query.cursor === 5) return { logs: [entry(4, 'MEMBER_KICK', 3, { target_type: 'user', target_id: '2' })], users: { 3: { display_name: 'Robin' } }, cursor: null, total: 2 };
        return { logs: [entry(5, 'SERVER_UPDATE', null)], users: { 2: { username: 'wren' } }, cursor: 5, total: 2 };
      },
      [`GET ${REALM}/api/admin/users`]: () => ({ users: [{ id: 2, username: 'wren' }, { id: 3, username: 'robin' }] }),
    });
    render(<AuditLogSection serverUrl={REALM} />);
    const list = await screen.findByRole('list', { name: 'Audit Log' });
    await within(list).findByText('Server Update');
    expect(within(list).getByText('System')).toBeInTheDocument();
    expect(screen.getByText('2 entries')).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Load more' }));
    await within(list).findByText('Member Kick');
    // The first page's users still name the target after the second page arrived.
    expect(within(list).getByText('Robin → wren')).toBeInTheDocument();
    expect(within(list).getByText('Server Update')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Load more' })).not.toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: /Choose actions/ }));
    fireEvent.click(screen.getByRole('button', { name: 'Roles' }));
    await within(list).findByText('Role Create');
    expect(within(list).queryByText('Server Update')).not.toBeInTheDocument();
    expect(within(list).getByText('Name: Helpers')).toBeInTheDocument();
    const last = stub.calls.filter((call) => `${call.method} ${call.url}` === LOG).at(-1)!;
    expect(params(last)).toEqual({ limit: 50, action_types: 'ROLE_CREATE,ROLE_UPDATE,ROLE_DELETE' });
    expect(screen.getByRole('button', { name: /Choose actions: 3 actions/ })).toBeInTheDocument();
    // The actor choice lists the members; "Clear" drops every filter again.
    expect(screen.getByRole('combobox', { name: 'Actor' })).toHaveTextContent('All members');
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    await within(list).findByText('Server Update');
  });

  it('offers a free actor id when the member list cannot be had, and shows the realm\'s refusal', async () => {
    stub = stubHttp({
      [LOG]: () => status(403, { error: 'Missing permission: VIEW_AUDIT_LOG' }),
      [`GET ${REALM}/api/admin/users`]: () => status(403, { error: 'Missing permission: MANAGE_ROLES' }),
    });
    render(<AuditLogSection serverUrl={REALM} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('Missing permission: VIEW_AUDIT_LOG');
    const actor = await screen.findByRole('textbox', { name: 'Actor ID' });
    fireEvent.change(actor, { target: { value: '12' } });
    await waitFor(() => expect(params(stub.calls.filter((call) => `${call.method} ${call.url}` === LOG).at(-1)!)).toMatchObject({ actor_id: '12' }));
    expect(screen.queryByRole('combobox', { name: 'Keep entries for' })).not.toBeInTheDocument();
  });

  it('lets the owner change the retention and puts the saved choice back when the change is refused', async () => {
    useAuthStore.getState().updateUser({ isOwner: true });
    stub = stubHttp({
      [LOG]: () => ({ logs: [], users: {}, cursor: null, total: 0 }),
      [`GET ${REALM}/api/admin/users`]: () => [],
      [`GET ${REALM}/api/moderation/audit-log/retention`]: () => ({ retention_days: 90 }),
      [`PUT ${REALM}/api/moderation/audit-log/retention`]: (call) => ((call.body as { retention_days: unknown }).retention_days === null ? status(500, {}) : { retention_days: 30 }),
    });
    render(<AuditLogSection serverUrl={REALM} />);
    const retention = await screen.findByRole('combobox', { name: 'Keep entries for' });
    await waitFor(() => expect(retention).toHaveValue('90'));
    fireEvent.change(retention, { target: { value: '30' } });
    await waitFor(() => expect(stub.calls.some((call) => call.method === 'PUT')).toBe(true));
    expect(retention).toHaveValue('30');
    fireEvent.change(retention, { target: { value: 'forever' } });
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to update retention');
    expect(retention).toHaveValue('30');
  });
});
