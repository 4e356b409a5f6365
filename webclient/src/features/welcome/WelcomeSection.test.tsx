import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { status, stubHttp } from '../../test/httpStub';
import { WelcomeSection } from './WelcomeSection';

const REALM = 'http://realm.test';
const question = (id: number, text: string) => ({ id, question: text, allow_multiple: false, required: false, answers: [] });
const rule = (id: string, content: string, position: number) => ({ id, content, position });
const saved = {
  enabled: false,
  bg: null,
  rulesMode: 'structured',
  rulesMarkdown: '',
  rules: [rule('a', 'Be kind', 0), rule('b', 'No spam', 1)],
  questions: [question(1, 'First?'), question(2, 'Second?')],
};

let http: ReturnType<typeof stubHttp>;

function serve(overrides: Record<string, () => unknown> = {}) {
  http = stubHttp({
    [`GET ${REALM}/api/admin/welcome`]: () => saved,
    [`GET ${REALM}/api/roles`]: () => [],
    [`GET ${REALM}/api/channels`]: () => [],
    [`GET ${REALM}/api/expressions/manifest`]: () => ({ emotes: [] }),
    ...overrides,
  });
}

const shownValues = (name: RegExp) => screen.getAllByRole('textbox', { name }).map((field) => (field as HTMLInputElement).value);

beforeAll(async () => {
  await initTranslations('en');
});

beforeEach(() => {
  useAuthStore.setState({ serverUrl: REALM, token: 'token', isAuthenticated: true, serverInfo: { name: 'Realm' }, user: { id: '1', username: 'owner', accountType: 'local', isOwner: true } });
});

afterEach(() => http?.stop());

describe('a question the realm refuses to make required', () => {
  it('shows the realm\'s reason and leaves the question optional', async () => {
    const reason = 'A required question needs at least one answer.';
    serve({ [`PUT ${REALM}/api/admin/welcome/questions/1`]: () => status(400, { error: reason }) });
    render(<WelcomeSection serverUrl={REALM} />);
    await screen.findByDisplayValue('First?');
    fireEvent.click(screen.getAllByRole('switch', { name: 'Required' })[0]);
    await screen.findByText(reason);
    expect(screen.getAllByRole('switch', { name: 'Required' })[0]).toHaveAttribute('aria-checked', 'false');
  });
});

describe('a refused reorder shows the saved order again', () => {
  it('questions moved with the keyboard go back when the realm refuses the order', async () => {
    serve({ [`PUT ${REALM}/api/admin/welcome/questions/reorder`]: () => status(500, {}) });
    render(<WelcomeSection serverUrl={REALM} />);
    await screen.findByDisplayValue('First?');
    fireEvent.keyDown(screen.getByRole('button', { name: /^Move question 1/ }), { key: 'ArrowDown' });
    await screen.findByText('Failed to reorder questions');
    expect(http.calls.find((call) => call.url.endsWith('/reorder'))?.body).toEqual({ ids: [2, 1] });
    expect(shownValues(/^Question \d$/)).toEqual(['First?', 'Second?']);
  });

  it('questions keep their new order when the realm takes it', async () => {
    serve({ [`PUT ${REALM}/api/admin/welcome/questions/reorder`]: () => [question(2, 'Second?'), question(1, 'First?')] });
    render(<WelcomeSection serverUrl={REALM} />);
    await screen.findByDisplayValue('First?');
    fireEvent.keyDown(screen.getByRole('button', { name: /^Move question 1/ }), { key: 'ArrowDown' });
    await waitFor(() => expect(http.count(`PUT ${REALM}/api/admin/welcome/questions/reorder`)).toBe(1));
    expect(shownValues(/^Question \d$/)).toEqual(['Second?', 'First?']);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it("a question's answers go back when the realm refuses their order", async () => {
    const answer = (id: number, text: string) => ({ id, text, emoji: null, role_ids: [], channel_ids: [] });
    const withAnswers = { ...saved, questions: [{ ...question(1, 'First?'), answers: [answer(11, 'Yes'), answer(12, 'No')] }, question(2, 'Second?')] };
    serve({
      [`GET ${REALM}/api/admin/welcome`]: () => withAnswers,
      [`PUT ${REALM}/api/admin/welcome/questions/1/answers/reorder`]: () => status(500, {}),
    });
    render(<WelcomeSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Show the answers of question 1' }));
    fireEvent.keyDown(screen.getByRole('button', { name: /^Move answer 1/ }), { key: 'ArrowDown' });
    await screen.findByText('Failed to reorder answers');
    expect(http.calls.find((call) => call.url.endsWith('/answers/reorder'))?.body).toEqual({ ids: [12, 11] });
    expect(shownValues(/^Answer text$/)).toEqual(['Yes', 'No']);
  });

  it('rules whose save failed go back to the saved order, keeping the text typed', async () => {
    serve({ [`PUT ${REALM}/api/admin/welcome/rules`]: () => status(500, {}) });
    render(<WelcomeSection serverUrl={REALM} />);
    await screen.findByDisplayValue('Be kind');
    fireEvent.keyDown(screen.getByRole('button', { name: /^Move rule 2/ }), { key: 'ArrowUp' });
    expect(shownValues(/^Rule \d$/)).toEqual(['No spam', 'Be kind']);
    fireEvent.change(screen.getByRole('textbox', { name: 'Rule 1' }), { target: { value: 'No spam, ever' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Rules' }));
    await screen.findByText('Failed to save rules');
    expect(shownValues(/^Rule \d$/)).toEqual(['Be kind', 'No spam, ever']);
  });
});

describe('the enable switch', () => {
  it('is off and disabled while the board has too few questions', async () => {
    serve({ [`GET ${REALM}/api/admin/welcome`]: () => ({ ...saved, questions: [question(1, 'Only?')] }) });
    render(<WelcomeSection serverUrl={REALM} />);
    const toggle = await screen.findByRole('switch', { name: 'Enable Welcome Board' });
    expect(toggle).toBeDisabled();
    expect(screen.getByText('Requires ≥2 questions and at least 1 rule to enable.')).toBeInTheDocument();
  });

  it('switched on, tells the realm and marks the realm information the settings list reads', async () => {
    serve({ [`PUT ${REALM}/api/admin/welcome/settings`]: () => ({ ...saved, enabled: true }) });
    render(<WelcomeSection serverUrl={REALM} />);
    const toggle = await screen.findByRole('switch', { name: 'Enable Welcome Board' });
    await act(async () => fireEvent.click(toggle));
    await screen.findByText('Enabled');
    expect(http.calls.find((call) => call.method === 'PUT')?.body).toEqual({ welcome_board_enabled: true });
    expect(useAuthStore.getState().serverInfo?.welcomeBoardEnabled).toBe(true);
  });

  it('a refusal shows the realm\'s own words and leaves the board off', async () => {
    serve({ [`PUT ${REALM}/api/admin/welcome/settings`]: () => status(400, { error: 'The board needs at least 2 questions' }) });
    render(<WelcomeSection serverUrl={REALM} />);
    fireEvent.click(await screen.findByRole('switch', { name: 'Enable Welcome Board' }));
    await screen.findByText('The board needs at least 2 questions');
    expect(screen.getByText('Not Configured')).toBeInTheDocument();
    expect(useAuthStore.getState().serverInfo?.welcomeBoardEnabled).toBe(false);
  });
});
