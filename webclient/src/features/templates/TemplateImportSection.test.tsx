import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore, type AccountType } from '../../stores/authStore';
import { status, stubHttp } from '../../test/httpStub';
import { TemplateImportSection } from './TemplateImportSection';

const REALM = 'http://realm.test';
const IMPORT = `POST ${REALM}/api/admin/import-template`;
const TEMPLATE = { name: 'Guild', roles: [{ name: 'Blue', color: 255 }], channels: [{ id: '1', name: 'general', type: 0 }] };

let http: ReturnType<typeof stubHttp>;

function owner(accountType: AccountType) {
  useAuthStore.setState({ serverUrl: REALM, token: 'token', isAuthenticated: true, user: { id: '1', username: 'owner', accountType, isOwner: true } });
}

function pasteAndCheck(text: string) {
  fireEvent.change(screen.getByLabelText('Template JSON'), { target: { value: text } });
  fireEvent.click(screen.getByRole('button', { name: 'Validate Template' }));
}

function confirmWith(field: string, value: string) {
  fireEvent.click(screen.getByRole('button', { name: 'Import Template' }));
  const dialog = screen.getByRole('alertdialog', { name: '⚠️ Confirm Template Import' });
  fireEvent.change(screen.getByLabelText(field), { target: { value } });
  fireEvent.click(screen.getByRole('button', { name: 'I Understand, Proceed with Import' }));
  return dialog;
}

beforeAll(async () => {
  await initTranslations('en');
});

beforeEach(() => {
  http = stubHttp({ [IMPORT]: () => ({ ok: true }) });
});

afterEach(() => http.stop());

describe('importing a template', () => {
  it('a failed check names its problems and offers no import', () => {
    owner('local');
    render(<TemplateImportSection serverUrl={REALM} />);
    pasteAndCheck(JSON.stringify({ name: 'Guild', channels: [{ name: 'general' }] }));
    expect(screen.getByText('Validation Errors')).toBeInTheDocument();
    expect(screen.getByText(/Channel at index 0 is missing a valid type/)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Import Template' })).toBeNull();
  });

  it('a local owner sends the pasted template itself with the console token', async () => {
    owner('local');
    render(<TemplateImportSection serverUrl={REALM} />);
    pasteAndCheck(JSON.stringify(TEMPLATE));
    expect(screen.getByText(/• Blue \[#0000ff\]/)).toBeInTheDocument();
    confirmWith('Verification Token (from server console)', 'k7m2pq9z');
    await screen.findByText('Template imported successfully!');
    expect(http.calls.find((call) => call.method === 'POST')?.body).toEqual({ template: TEMPLATE, verificationToken: 'K7M2PQ9Z' });
    expect((screen.getByLabelText('Template JSON') as HTMLTextAreaElement).value).toBe('');
  });

  it.each([
    ['a central owner with five digits', 'central' as const, 'TOTP Code', '12345', 'Please enter a valid 6-digit TOTP code'],
    ['a local owner with no token', 'local' as const, 'Verification Token (from server console)', '', 'Please enter the verification token from your server console'],
  ])('%s is refused before anything is sent', (_name, accountType, field, value, message) => {
    owner(accountType);
    render(<TemplateImportSection serverUrl={REALM} />);
    pasteAndCheck(JSON.stringify(TEMPLATE));
    confirmWith(field, value);
    expect(screen.getByText(message)).toBeInTheDocument();
    expect(http.count(IMPORT)).toBe(0);
  });

  it('a central owner sends the six-digit code', async () => {
    owner('central');
    render(<TemplateImportSection serverUrl={REALM} />);
    pasteAndCheck(JSON.stringify(TEMPLATE));
    confirmWith('TOTP Code', '123456');
    await waitFor(() => expect(http.count(IMPORT)).toBe(1));
    expect(http.calls[0].body).toEqual({ template: TEMPLATE, totp: '123456' });
  });

  it('an import that stopped halfway says what the realm made before it stopped', async () => {
    http.stop();
    http = stubHttp({ [IMPORT]: () => status(500, { error: 'The import stopped halfway: disk full', created: { roles: ['Blue'], categories: [], channels: ['a', 'b'] } }) });
    owner('local');
    render(<TemplateImportSection serverUrl={REALM} />);
    pasteAndCheck(JSON.stringify(TEMPLATE));
    confirmWith('Verification Token (from server console)', 'K7M2PQ9Z');
    await screen.findByText('The import stopped halfway: disk full Made before it stopped: 1 roles, 0 categories and 2 channels.');
  });
});
