import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { stubHttp } from '../../test/httpStub';
import { signInLocal, TEST_REALM } from '../../test/signedIn';
import { ForumPostOpening } from './ForumPostOpening';

const REALM = TEST_REALM;
let stop: () => void = () => undefined;
beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => signInLocal());
afterEach(() => stop());

describe('the opening message of a forum post', () => {
  it('is drawn by the renderer, its tagged image covered, and survives a stray % in an address', async () => {
    const http = stubHttp({
      [`GET ${REALM}/api/messages/5`]: () => [
        {
          id: 40,
          channel_id: 5,
          username: 'bo',
          content: '**Welcome** to the post',
          nsfw_tags: ['spoiler'],
          attachments: [{ url: '/uploads/100%off.png', mime: 'image/png', size: 3 }],
        },
      ],
    });
    stop = http.stop;
    const { container } = render(<ForumPostOpening serverUrl={REALM} post={{ id: 9, channel_id: 5, parent_message_id: 40 } as never} />);
    await waitFor(() => expect(screen.getByText('Welcome').tagName).toBe('STRONG'));
    expect(screen.getByText('Spoiler')).toBeInTheDocument();
    expect(container.querySelector('img')).toBeNull();
  });
});
