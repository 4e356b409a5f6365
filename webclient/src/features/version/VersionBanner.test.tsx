import { fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { useVersionStore } from '../../stores/versionStore';
import { ToastRegion } from '../../ui';
import { VersionBanner } from './VersionBanner';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';

const BANNER = "Auth Server has Updated the Recommend Version to 1.9.0-beta build. You're still running 1.8.1 build.";

describe('VersionBanner', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it.each([
    ['1.8.1', false],
    ['1.8', false],
    ['1.9.0-beta', true],
  ])('recommended %s against 1.8.1 shows: %s', (recommended, shown) => {
    useVersionStore.getState().setRecommendedVersion(recommended);
    render(<VersionBanner />);
    expect(screen.queryByRole('button', { name: 'Update & Reload' }) !== null).toBe(shown);
  });

  it('reads as written, hides on Dismiss and offers the desktop update only in the shell', () => {
    useVersionStore.getState().setRecommendedVersion('1.9.0-beta');
    const { unmount } = render(<VersionBanner />);
    expect(screen.getByText(BANNER, { exact: false })).toBeInTheDocument();
    expect(screen.getByText('Update & Reload to get the latest features.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Force Next Desktop Update' })).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(screen.queryByText(BANNER, { exact: false })).not.toBeInTheDocument();
    unmount();
  });

  it.each([
    [{ ok: true }, 'The next desktop update will install automatically when it finishes downloading.'],
    [{ ok: false, message: 'Desktop updates are not available in this build yet.' }, 'Desktop updates are not available in this build yet.'],
    [{ ok: false }, 'Failed to queue the next desktop update.'],
  ])('Force Next Desktop Update answered %j says %j', async (answer, message) => {
    installDesktopBridgeForTest({ queueNextUpdateInstall: async () => answer });
    useVersionStore.getState().setRecommendedVersion('2.0.0');
    render(<><VersionBanner /><ToastRegion /></>);
    fireEvent.click(screen.getByRole('button', { name: 'Force Next Desktop Update' }));
    expect(await screen.findByText(message)).toBeInTheDocument();
  });
});
