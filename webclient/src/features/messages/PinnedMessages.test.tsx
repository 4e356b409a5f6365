import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { stubHttp } from '../../test/httpStub';
import { signInLocal, TEST_REALM } from '../../test/signedIn';
import { PinnedMessages } from './PinnedMessages';

const REALM = TEST_REALM;
let stop: () => void = () => undefined;
beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => signInLocal());
afterEach(() => stop());

describe('pinned messages', () => {
  it('are drawn by the message renderer, attachments covered', async () => {
    const http = stubHttp({
      [`GET ${REALM}/api/channels/5/pins`]: () => [
        { message_id: 1, username: 'bo', content: 'read **this** <img1>', created_at: 1_700_000_000, attachments: [{ url: '/uploads/a.png', mime: 'image/png' }], nsfw_tags: ['spoiler'] },
      ],
    });
    stop = http.stop;
    const { container } = render(<PinnedMessages serverUrl={REALM} channelId="5" onClose={() => undefined} />);
    await waitFor(() => expect(screen.getByText('this').tagName).toBe('STRONG'));
    expect(screen.getByText('Spoiler')).toBeInTheDocument();
    expect(container.textContent).not.toContain('<img1>');
  });
});
