import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { status, stubHttp, type StubHandler } from '../../../test/httpStub';
import { MembersSection } from './MembersSection';
import { ModerationSection } from './ModerationSection';

const REALM = 'http://realm.test';
let http: ReturnType<typeof stubHttp> | null = null;
const stub = (handlers: Record<string, StubHandler>) => (http = stubHttp(handlers));

beforeAll(async () => {
  await initTranslations('en');
});
afterEach(() => http?.stop());

describe('moderation section', () => {
  const TIMEOUTS = { short: 60, long: 86400, unknownKey: [1, 2] };

  it('saves the cleaned word list, the parsed slow mode and the timeout defaults exactly as loaded', async () => {
    const calls = stub({
      [`GET ${REALM}/api/moderation/settings`]: () => ({ banned_words: ['spam'], default_slowmode: 5, timeout_defaults: TIMEOUTS }),
      [`PUT ${REALM}/api/moderation/settings`]: (call) => call.body,
    });
    render(<ModerationSection serverUrl={REALM} />);
    const words = await screen.findByRole('textbox', { name: 'Banned Words' });
    expect(words).toHaveValue('spam');
    fireEvent.change(words, { target: { value: 'spam,, eggs , ' } });
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Default Slow Mode (seconds)' }), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Moderation Settings' }));
    expect(await screen.findByText('Moderation settings saved successfully!')).toBeInTheDocument();
    const put = calls.calls.find((call) => call.method === 'PUT');
    expect(put?.body).toEqual({ banned_words: ['spam', 'eggs'], default_slowmode: 0, timeout_defaults: TIMEOUTS });
  });

  it.each([
    ['the realm’s own reason', { error: 'default_slowmode: at most 3600' }, 'default_slowmode: at most 3600'],
    ['the fallback text', {}, 'Failed to save settings'],
  ])('a refused save shows %s', async (_name, body, text) => {
    stub({
      [`GET ${REALM}/api/moderation/settings`]: () => ({ banned_words: [], default_slowmode: 0 }),
      [`PUT ${REALM}/api/moderation/settings`]: () => status(400, body),
    });
    render(<ModerationSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Save Moderation Settings' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
  });
});

describe('members section', () => {
  const roles = [
    { id: 1, name: '@everyone', is_default: 1 },
    { id: 2, name: 'Mods', is_default: 0 },
    { id: 3, name: 'Artists', is_default: 0 },
  ];

  it('a role chip gives or takes that role alone, then the list is reloaded', async () => {
    let held = [3];
    const calls = stub({
      [`GET ${REALM}/api/admin/users`]: () => ({ users: [{ id: 7, username: 'wren', roleIds: held }] }),
      [`GET ${REALM}/api/admin/roles`]: () => roles,
      [`PUT ${REALM}/api/admin/users/7/roles`]: (call) => {
        held = (call.body as { roleIds: number[] }).roleIds;
        return { ok: true };
      },
    });
    render(<MembersSection serverUrl={REALM} />);
    const mods = await screen.findByRole('button', { name: 'Mods' });
    expect(mods).toHaveAttribute('aria-pressed', 'false');
    expect(screen.getByRole('button', { name: '@everyone' })).toBeDisabled();
    fireEvent.click(mods);
    await waitFor(() => expect(screen.getByRole('button', { name: 'Mods' })).toHaveAttribute('aria-pressed', 'true'));
    expect(calls.calls.find((call) => call.method === 'PUT')?.body).toEqual({ roleIds: ['3', '2'] });

    fireEvent.click(screen.getByRole('button', { name: 'Artists' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Artists' })).toHaveAttribute('aria-pressed', 'false'));
    expect(calls.calls.filter((call) => call.method === 'PUT').at(-1)?.body).toEqual({ roleIds: ['2'] });
  });

  it('the owner has no kick or ban; a kick asks first and sends an empty reason', async () => {
    const calls = stub({
      [`GET ${REALM}/api/admin/users`]: () => [
        { id: 1, username: 'boss', isOwner: true, role: 'admin' },
        { id: 2, username: 'old_admin', role: 'admin' },
      ],
      [`GET ${REALM}/api/admin/roles`]: () => roles,
      [`POST ${REALM}/api/admin/users/2/kick`]: () => ({ ok: true }),
    });
    render(<MembersSection serverUrl={REALM} />);
    expect(await screen.findByText('Admin (Legacy)')).toBeInTheDocument();
    expect(screen.getByText('Assign Roles (Owner has all permissions by default):')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Kick boss' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Kick old_admin' }));
    const confirm = await screen.findByRole('alertdialog');
    expect(confirm).toHaveTextContent('Kick old_admin?');
    expect(calls.count(`POST ${REALM}/api/admin/users/2/kick`)).toBe(0);
    fireEvent.click(screen.getAllByRole('button', { name: 'Kick' }).at(-1)!);
    await waitFor(() => expect(calls.count(`POST ${REALM}/api/admin/users/2/kick`)).toBe(1));
    expect(calls.calls.find((call) => call.method === 'POST')?.body).toEqual({ reason: '' });
  });

  it('a search without a match names the query', async () => {
    stub({
      [`GET ${REALM}/api/admin/users`]: () => [{ id: 2, username: 'wren' }],
      [`GET ${REALM}/api/admin/roles`]: () => [],
    });
    render(<MembersSection serverUrl={REALM} />);
    await screen.findByText('wren');
    fireEvent.change(screen.getByRole('textbox', { name: 'Search members' }), { target: { value: 'kes' } });
    expect(screen.getByText('No members found matching "kes"')).toBeInTheDocument();
  });
});
