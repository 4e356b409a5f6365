import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { loadRealmLists } from '../../session/realmContent';
import CreateChannelModal from './CreateChannelModal';
import EditCategoryModal from './EditCategoryModal';
import { fakeRealm, REALM, status } from './testRealm';

let realm: ReturnType<typeof fakeRealm>;

beforeAll(async () => {
  await initTranslations('en');
});
afterEach(() => realm?.stop());

describe('channel dialogs', () => {
  it('create a channel with the chosen type and category, then close', async () => {
    realm = fakeRealm([], [{ id: 5, name: 'Projects', position: 0 }], {
      [`POST ${REALM}/api/channels`]: (call) => ({ id: 9, position: 0, ...(call.body as object) }),
    });
    await loadRealmLists(REALM, true);
    const onClose = vi.fn();
    render(<CreateChannelModal serverUrl={REALM} onClose={onClose} />);

    fireEvent.change(screen.getByLabelText('Channel name'), { target: { value: '  plans ' } });
    fireEvent.change(screen.getByLabelText('Channel type'), { target: { value: 'forum' } });
    fireEvent.change(screen.getByLabelText('Category'), { target: { value: '5' } });
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));

    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(realm.requests().find((r) => r.request === 'POST /api/channels')?.body).toEqual({
      name: 'plans',
      description: '',
      type: 'forum',
      categoryId: 5,
      allowDisplayName: true,
    });
  });

  it.each([
    { case: 'an empty name is not sent', name: '   ', answer: null, shown: 'Enter a name.', sent: 0 },
    { case: "the realm's reason is shown", name: 'plans', answer: status(403, { error: 'Missing permission' }), shown: 'Missing permission', sent: 1 },
    { case: 'without a reason, a text of our own', name: 'plans', answer: status(500, {}), shown: 'Could not create it.', sent: 1 },
  ])('stay open when the channel cannot be made: $case', async ({ name, answer, shown, sent }) => {
    realm = fakeRealm([], [], { [`POST ${REALM}/api/channels`]: () => answer });
    const onClose = vi.fn();
    render(<CreateChannelModal serverUrl={REALM} onClose={onClose} />);
    fireEvent.change(screen.getByLabelText('Channel name'), { target: { value: name } });
    fireEvent.click(screen.getByRole('button', { name: 'Create' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(shown);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Channel name')).toHaveValue(name);
    expect(realm.count(`POST ${REALM}/api/channels`)).toBe(sent);
  });

  it('rename a category with the name it has filled in', async () => {
    realm = fakeRealm([], [{ id: 5, name: 'Projects', position: 0 }]);
    await loadRealmLists(REALM, true);
    const onClose = vi.fn();
    render(<EditCategoryModal serverUrl={REALM} categoryId="5" onClose={onClose} />);
    expect(screen.getByLabelText('Category name')).toHaveValue('Projects');
    fireEvent.change(screen.getByLabelText('Category name'), { target: { value: 'Work' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(realm.requests().find((r) => r.request === 'PATCH /api/categories/5')?.body).toEqual({ name: 'Work' });
  });
});
