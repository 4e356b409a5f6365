import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { NETWORK_DOWN, status, stubHttp } from '../../test/httpStub';
import { BotConsentDialog } from './BotConsentDialog';
import { requestedConsentScopes } from './consentModel';

const REALM = 'http://realm.test';
const PUT = `PUT ${REALM}/api/bots/4/consent`;

describe('consent dialog', () => {
  let http: ReturnType<typeof stubHttp> | null = null;
  beforeAll(async () => {
    await initTranslations('en');
  });
  afterEach(() => http?.stop());

  function open(answer: () => unknown, scopes = ['interactions', 'private_messages']) {
    useAuthStore.getState().patch({ serverUrl: REALM });
    http = stubHttp({ [PUT]: answer });
    const onAllowed = vi.fn();
    const onClose = vi.fn();
    render(<BotConsentDialog botId={4} botName="Echo" scopes={scopes} onAllowed={onAllowed} onClose={onClose} />);
    return { onAllowed, onClose };
  }

  it.each([
    {
      name: 'allowing with every box checked grants every scope and runs the command again once',
      answer: () => ({ ok: true }),
      untick: [] as string[],
      button: 'Allow',
      body: { decision: 'allowed', scopes: { interactions: true, private_messages: true } },
      allowed: 1,
      closed: 1,
      error: null,
    },
    {
      name: 'an unticked scope is sent as not granted',
      answer: () => ({ ok: true }),
      untick: ['Message you privately'],
      button: 'Allow',
      body: { decision: 'allowed', scopes: { interactions: true, private_messages: false } },
      allowed: 1,
      closed: 1,
      error: null,
    },
    {
      name: 'denying grants nothing, whatever is checked, and runs nothing',
      answer: () => ({ ok: true }),
      untick: [],
      button: 'Deny',
      body: { decision: 'denied', scopes: { interactions: false, private_messages: false } },
      allowed: 0,
      closed: 1,
      error: null,
    },
    {
      name: 'a refusal shows the realm\'s error and keeps the dialog',
      answer: () => status(400, { error: 'Bot not found' }),
      untick: [],
      button: 'Allow',
      body: { decision: 'allowed', scopes: { interactions: true, private_messages: true } },
      allowed: 0,
      closed: 0,
      error: 'Bot not found',
    },
    {
      name: 'a lost connection shows the fixed text',
      answer: () => NETWORK_DOWN,
      untick: [],
      button: 'Deny',
      body: { decision: 'denied', scopes: { interactions: false, private_messages: false } },
      allowed: 0,
      closed: 0,
      error: 'Failed to save your choice',
    },
  ])('$name', async ({ answer, untick, button, body, allowed, closed, error }) => {
    const { onAllowed, onClose } = open(answer);
    expect(screen.getByText('Echo wants permission to interact with you')).toBeInTheDocument();
    expect(screen.getByText('The bot can send you messages in your Bot DMs channel.')).toBeInTheDocument();
    for (const label of untick) fireEvent.click(screen.getByRole('checkbox', { name: new RegExp(label) }));
    fireEvent.click(screen.getByRole('button', { name: button }));
    await waitFor(() => expect(http!.count(PUT)).toBe(1));
    if (error) expect(await screen.findByRole('alert')).toHaveTextContent(error);
    else await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(http!.calls[0].body).toEqual(body);
    expect(onAllowed).toHaveBeenCalledTimes(allowed);
    expect(onClose).toHaveBeenCalledTimes(closed);
  });

  it('saves one decision however fast the buttons are pressed', async () => {
    let release: (value: unknown) => void = () => {};
    const { onAllowed } = open(() => new Promise((resolve) => (release = resolve)));
    fireEvent.click(screen.getByRole('button', { name: 'Allow' }));
    fireEvent.click(screen.getByRole('button', { name: 'Allow' }));
    fireEvent.click(screen.getByRole('button', { name: 'Deny' }));
    await waitFor(() => expect(http!.count(PUT)).toBe(1));
    release({ ok: true });
    await waitFor(() => expect(onAllowed).toHaveBeenCalledTimes(1));
    expect(http!.count(PUT)).toBe(1);
  });

  it.each([
    [['private_messages', 'interactions'], ['interactions', 'private_messages']],
    [[], ['interactions']],
    [['telepathy'], ['interactions']],
    [null, ['interactions']],
  ])('asks for %j as %j', (given, shown) => expect(requestedConsentScopes(given)).toEqual(shown));
});
