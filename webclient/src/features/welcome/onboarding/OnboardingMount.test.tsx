import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { useAuthStore, type AuthUser } from '../../../stores/authStore';
import { status, stubHttp } from '../../../test/httpStub';
import { OnboardingMount } from './OnboardingMount';

const REALM = 'http://realm.test';
const BOARD = {
  bg: null,
  serverIcon: null,
  rulesMode: 'structured',
  rulesMarkdown: '',
  rules: [{ id: 'r1', content: 'Be kind', position: 0 }],
  questions: [
    { id: 1, question: 'Why here?', allow_multiple: false, required: true, answers: [{ id: 11, text: 'To play', emoji: '🎮' }, { id: 12, text: 'To chat', emoji: null }] },
    { id: 2, question: 'What do you play?', allow_multiple: true, required: false, answers: [{ id: 21, text: 'Chess', emoji: null }] },
    { id: 3, question: 'Anything else?', allow_multiple: false, required: false, answers: [{ id: 31, text: 'No', emoji: null }] },
  ],
};

let http: ReturnType<typeof stubHttp>;

function signIn(user: Partial<AuthUser>, enabled = true) {
  useAuthStore.setState({
    serverUrl: REALM,
    token: 'token',
    isAuthenticated: true,
    serverInfo: { name: 'Realm', welcomeBoardEnabled: enabled },
    user: { id: '5', username: 'newcomer', accountType: 'local', ...user },
  });
}

beforeAll(async () => {
  await initTranslations('en');
});

afterEach(() => http?.stop());

const click = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

describe('who meets the board', () => {
  it.each([
    ['a member whose record says nothing about onboarding', {}, true, false],
    ['a member who has been through it', { onboardingCompleted: true }, true, false],
    ['a newcomer on a realm without an enabled board', { onboardingCompleted: false }, false, false],
    ['a newcomer on a realm with an enabled board', { onboardingCompleted: false }, true, true],
  ])('%s', async (_name, user, enabled, shown) => {
    http = stubHttp({ [`GET ${REALM}/api/welcome/settings`]: () => BOARD });
    signIn(user, enabled);
    render(<OnboardingMount />);
    if (shown) await screen.findByRole('heading', { name: 'Arriving at Realm' });
    else await waitFor(() => expect(http.calls).toHaveLength(0));
    expect(screen.queryByRole('dialog', { name: 'Welcome board' }) !== null).toBe(shown);
  });

  it('a board that cannot be loaded lets the member in without marking them', async () => {
    http = stubHttp({ [`GET ${REALM}/api/welcome/settings`]: () => status(500, {}) });
    signIn({ onboardingCompleted: false });
    render(<OnboardingMount />);
    await waitFor(() => expect(http.calls).toHaveLength(1));
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Welcome board' })).toBeNull());
    expect(useAuthStore.getState().user?.onboardingCompleted).toBe(false);
  });
});

describe('walking through the board', () => {
  async function walkToRules() {
    render(<OnboardingMount />);
    await screen.findByRole('heading', { name: 'Arriving at Realm' });
    click('Continue');
    expect(screen.getByText('Question 1 of 3')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Skip' })).toBeNull();
    click('To chat');
    click('To play');
    click('Next');
    click('Chess');
    click('Chess');
    click('Next');
    expect(screen.getByRole('button', { name: 'Finish' })).toBeEnabled();
    click('Skip');
    await screen.findByRole('heading', { name: 'Realm Rules' });
    expect(screen.getByRole('button', { name: 'Enter the Realm' })).toBeDisabled();
    fireEvent.click(screen.getByLabelText('I have read and agree to the rules'));
    click('Enter the Realm');
  }

  it('sends only the questions touched, marks the member and fetches the channels again', async () => {
    http = stubHttp({
      [`GET ${REALM}/api/welcome/settings`]: () => BOARD,
      [`POST ${REALM}/api/welcome/complete`]: () => ({ ok: true }),
      [`GET ${REALM}/api/channels`]: () => [],
      [`GET ${REALM}/api/categories`]: () => [],
    });
    signIn({ onboardingCompleted: false });
    await walkToRules();
    await waitFor(() => expect(useAuthStore.getState().user?.onboardingCompleted).toBe(true));
    expect(http.calls.find((call) => call.url.endsWith('/complete'))?.body).toEqual({ answers: { 1: 11, 2: [] } });
    await waitFor(() => expect(http.count(`GET ${REALM}/api/channels`)).toBe(1));
    expect(screen.queryByRole('dialog', { name: 'Welcome board' })).toBeNull();
  });

  it.each([
    ['the board reads again: it starts over on the new board', () => ({ ...BOARD, questions: [BOARD.questions[1]] }), true],
    ['the board cannot be read any more: the member is let in for this visit', () => status(404, {}), false],
  ])('refused answers (400): %s', async (_label, boardAfter, boardShown) => {
    let reads = 0;
    http = stubHttp({
      [`GET ${REALM}/api/welcome/settings`]: () => (reads++ === 0 ? BOARD : boardAfter()),
      [`POST ${REALM}/api/welcome/complete`]: () => status(400, { error: 'Answer to a required question is missing' }),
    });
    signIn({ onboardingCompleted: false });
    await walkToRules();
    await waitFor(() => expect(reads).toBe(2));
    if (boardShown) {
      await screen.findByText('This Realm changed its welcome board. Please go through it again.');
      click('Continue');
      expect(screen.getByText('Question 1 of 1')).toBeInTheDocument();
    } else {
      await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Welcome board' })).toBeNull());
    }
    expect(useAuthStore.getState().user?.onboardingCompleted).toBe(false);
  });

  it('keeps sign-out within reach on every step', async () => {
    http = stubHttp({ [`GET ${REALM}/api/welcome/settings`]: () => BOARD });
    signIn({ onboardingCompleted: false });
    render(<OnboardingMount />);
    await screen.findByRole('heading', { name: 'Arriving at Realm' });
    click('Continue');
    click('Sign out');
    expect(useAuthStore.getState().isAuthenticated).toBe(false);
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Welcome board' })).toBeNull());
  });

  it('a refused completion brings the rules back with the failure text', async () => {
    http = stubHttp({
      [`GET ${REALM}/api/welcome/settings`]: () => BOARD,
      [`POST ${REALM}/api/welcome/complete`]: () => status(500, {}),
    });
    signIn({ onboardingCompleted: false });
    await walkToRules();
    await screen.findByText('Something went wrong. Please try again.');
    expect(screen.getByRole('heading', { name: 'Realm Rules' })).toBeInTheDocument();
    expect(useAuthStore.getState().user?.onboardingCompleted).toBe(false);
  });
});
