import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { SESSION_KEYS } from '../../storage/keys';
import { Splash } from './Splash';
import { shouldShowSplash } from './splashPlan';

describe('shouldShowSplash', () => {
  it.each([
    ['/', true],
    ['/channels/1', true],
    ['/invite/abc', false],
    ['/app/invite/abc', false],
    ['/webauthn/register/f1', false],
  ])('%s -> %s', (path, shown) => {
    expect(shouldShowSplash(path)).toBe(shown);
  });

  it('is skipped once after a soft reload', () => {
    sessionStorage.setItem(SESSION_KEYS.softReloadBypassSplash, '1');
    expect(shouldShowSplash('/')).toBe(false);
    expect(sessionStorage.getItem(SESSION_KEYS.softReloadBypassSplash)).toBeNull();
    expect(shouldShowSplash('/')).toBe(true);
  });
});

describe('Splash', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('starts fading at 1700 ms and is gone at 2150 ms', () => {
    render(<Splash visible />);
    const splash = screen.getByTestId('splash');
    act(() => vi.advanceTimersByTime(1699));
    expect(splash.className).not.toContain('fading');
    act(() => vi.advanceTimersByTime(1));
    expect(splash.className).toContain('fading');
    act(() => vi.advanceTimersByTime(449));
    expect(screen.getByTestId('splash')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId('splash')).not.toBeInTheDocument();
  });
});
