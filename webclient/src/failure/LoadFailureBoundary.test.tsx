import { render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../i18n/setup';
import { LoadFailureBoundary } from './LoadFailureBoundary';

function Thrower({ error }: { error: unknown }): never {
  throw error;
}

const BODY = 'A client module failed to load. This usually means the app updated but your browser still has older HTML or asset references cached.';

describe('LoadFailureBoundary', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it('names what was loading and offers Ignore only for a module-load error where allowed', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <LoadFailureBoundary label="the invite page" allowIgnore>
        <Thrower error={new TypeError('Failed to fetch dynamically imported module: https://x/assets/InvitePage.js')} />
      </LoadFailureBoundary>,
    );
    expect(screen.getByRole('heading', { name: 'Wrens caught a problem while loading the invite page.' })).toBeInTheDocument();
    expect(screen.getByText(BODY)).toBeInTheDocument();
    expect(screen.getByText(/Failed to fetch dynamically imported module/)).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Clear Cache & Reload' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Ignore' })).toBeInTheDocument();
  });

  it.each([
    ['an ordinary error, even where allowed', new Error('x is undefined'), true],
    ['a module-load error where not allowed', new Error('Loading chunk 7 failed'), false],
  ])('offers no Ignore for %s', (_name, error, allowIgnore) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <LoadFailureBoundary allowIgnore={allowIgnore}>
        <Thrower error={error} />
      </LoadFailureBoundary>,
    );
    expect(screen.getByRole('heading', { name: 'Wrens caught a problem.' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Ignore' })).not.toBeInTheDocument();
  });

  it('shows "Unknown error" for an error without a message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <LoadFailureBoundary label="the app">
        <Thrower error={{}} />
      </LoadFailureBoundary>,
    );
    expect(screen.getByTestId('load-failure-error')).toHaveTextContent('Unknown error');
  });
});
