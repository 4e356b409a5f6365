import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { status, stubHttp } from '../../test/httpStub';
import { PERMISSIONS } from '../permissions';
import { RolesSection } from './RolesSection';

const REALM = 'http://realm.test';
const seeded = () => [
  { id: 1, name: '@everyone', color: null, permissions: 1, position: 0, is_default: 1, category_id: null },
  { id: 2, name: 'Admin', color: '#ed4245', permissions: 2 ** 43, position: 20, is_default: 0, category_id: null },
  { id: 3, name: 'Moderator', color: '#3ba55c', permissions: 2 ** 36, position: 10, is_default: 0, category_id: null },
  { id: 4, name: 'Helper', color: null, permissions: 0, position: 5, is_default: 0, category_id: 7 },
];

const listed = () =>
  within(screen.getByRole('list', { name: 'Roles by rank' }))
    .getAllByRole('listitem')
    .map((item) => item.querySelector('button')?.textContent);

describe('Roles section', () => {
  let stub: ReturnType<typeof stubHttp>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    useAuthStore.getState().patch({ serverUrl: REALM, token: 'token', isAuthenticated: true });
  });
  afterEach(() => stub.stop());

  it('shows what the realm holds when a move is refused halfway, not the order that failed, with the realm\'s reason', async () => {
    const roles = seeded();
    stub = stubHttp({
      [`GET ${REALM}/api/admin/roles`]: () => roles,
      [`GET ${REALM}/api/admin/role-categories`]: () => [{ id: 7, name: 'Staff' }],
      // The first save lands, the second is refused: the realm now holds a mix of both orders.
      [`PUT ${REALM}/api/admin/roles/4`]: (call) => {
        roles[3].position = (call.body as { position: number }).position;
        return roles[3];
      },
      [`PUT ${REALM}/api/admin/roles/2`]: () => status(403, { error: 'You can only place roles below your highest role' }),
    });
    render(<RolesSection serverUrl={REALM} />);
    await waitFor(() => expect(listed()).toEqual(['Admin', 'Moderator', 'Helper, Staff', '@everyone']));

    // Helper is dragged onto Admin: Helper, Admin, Moderator was asked for.
    const item = (name: string) => screen.getByRole('button', { name: new RegExp(`^${name}`) }).closest('li')!;
    const dataTransfer = { setData: () => {}, effectAllowed: '' };
    fireEvent.dragStart(item('Helper'), { dataTransfer });
    fireEvent.dragOver(item('Admin'), { dataTransfer });
    fireEvent.drop(item('Admin'), { dataTransfer });
    expect(await screen.findByRole('alert')).toHaveTextContent('You can only place roles below your highest role');
    // Helper reached 20 beside Admin before the refusal, and the list says so.
    await waitFor(() => expect(listed()).toEqual(['Admin', 'Helper, Staff', 'Moderator', '@everyone']));
  });

  it('puts back the order from before the move when the realm cannot even be asked again', async () => {
    let answer: 'roles' | 'down' = 'roles';
    stub = stubHttp({
      [`GET ${REALM}/api/admin/roles`]: () => (answer === 'roles' ? seeded() : status(503, {})),
      [`PUT ${REALM}/api/admin/roles/3`]: () => {
        answer = 'down';
        return status(500, {});
      },
    });
    render(<RolesSection serverUrl={REALM} />);
    await waitFor(() => expect(listed()).toEqual(['Admin', 'Moderator', 'Helper', '@everyone']));
    fireEvent.click(screen.getByRole('button', { name: 'Move Moderator up' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to reorder roles. The saved order is shown again.');
    expect(listed()).toEqual(['Admin', 'Moderator', 'Helper', '@everyone']);
  });

  it('creates a role with the rights switched on, under its category', async () => {
    let created: unknown = null;
    stub = stubHttp({
      [`GET ${REALM}/api/admin/roles`]: () => seeded(),
      [`GET ${REALM}/api/admin/role-categories`]: () => [{ id: 7, name: 'Staff' }],
      [`POST ${REALM}/api/admin/roles`]: (call) => {
        created = call.body;
        return { id: 9 };
      },
    });
    render(<RolesSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Create Role' }));
    const editor = screen.getByRole('form', { name: 'New role' });
    fireEvent.change(within(editor).getByLabelText('Role name'), { target: { value: '  Auditors ' } });
    fireEvent.change(within(editor).getByLabelText('Category'), { target: { value: '7' } });
    fireEvent.click(within(editor).getByRole('switch', { name: /View Audit Log/ }));
    fireEvent.click(within(editor).getByRole('switch', { name: /Manage Bots/ }));
    fireEvent.click(within(editor).getByLabelText('Allow anyone to @mention this role'));
    expect(within(editor).getByText('Grants all permissions except ownership transfer. Can be revoked by owner.')).toBeInTheDocument();
    fireEvent.click(within(editor).getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(created).not.toBeNull());
    expect(created).toEqual({
      name: 'Auditors',
      color: null,
      permissions: Number(PERMISSIONS.VIEW_AUDIT_LOG | PERMISSIONS.MANAGE_BOTS),
      mentionable: true,
      hoist: false,
      categoryId: 7,
    });
  });

  it('deletes a role only after the confirmation, and never offers it for the default role', async () => {
    stub = stubHttp({
      [`GET ${REALM}/api/admin/roles`]: () => seeded(),
      [`DELETE ${REALM}/api/admin/roles/3`]: () => ({ ok: true }),
    });
    render(<RolesSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('button', { name: '@everyone' }));
    expect(screen.queryByRole('button', { name: 'Delete Role' })).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Moderator' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete Role' }));
    const confirm = screen.getByRole('alertdialog', { name: 'Delete role' });
    expect(confirm).toHaveTextContent('Delete the role Moderator?');
    fireEvent.click(within(confirm).getByRole('button', { name: 'Delete Role' }));
    await waitFor(() => expect(stub.count(`DELETE ${REALM}/api/admin/roles/3`)).toBe(1));
  });
});
