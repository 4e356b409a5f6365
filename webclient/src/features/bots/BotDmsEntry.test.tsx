import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useAuthStore } from '../../stores/authStore';
import { useUIStore } from '../../stores/uiStore';
import { stubHttp } from '../../test/httpStub';
import { BotDmsEntry } from './BotDmsEntry';
import { handleBotRealmEvent } from './botEvents';

const REALM = 'http://realm.test';

describe('Bot DMs entry', () => {
  let http: ReturnType<typeof stubHttp>;
  beforeAll(async () => {
    await initTranslations('en');
  });
  afterEach(() => http.stop());

  it('loads the conversations, counts their unread messages live and opens the panel', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    http = stubHttp({ [`GET ${REALM}/api/bots/dms`]: () => [{ botId: 1, username: 'echo', unread: 2, lastMessageAt: 10 }, { botId: 2, username: 'other', unread: 0 }] });
    render(<BotDmsEntry serverUrl={REALM} />);
    const entry = screen.getByRole('button', { name: 'Bot DMs' });
    await waitFor(() => expect(entry).toHaveAccessibleDescription('2 unread'));
    handleBotRealmEvent(REALM, 'bot:dm', { id: 9, botId: 2, sender: 'bot', content: 'hi', created_at: 20 });
    await waitFor(() => expect(entry).toHaveAccessibleDescription('3 unread'));
    fireEvent.click(entry);
    expect(useUIStore.getState().activeModal).toEqual({ id: 'BotDmsPanel', props: { serverUrl: REALM } });
  });

  it('shows no count when nothing is unread', async () => {
    useAuthStore.getState().patch({ serverUrl: REALM });
    http = stubHttp({ [`GET ${REALM}/api/bots/dms`]: () => [{ botId: 1, username: 'echo', unread: 0 }] });
    render(<BotDmsEntry serverUrl={REALM} />);
    await waitFor(() => expect(http.calls).toHaveLength(1));
    expect(screen.getByRole('button', { name: 'Bot DMs' })).not.toHaveAccessibleDescription(/unread/);
  });
});
