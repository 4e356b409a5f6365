import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '../../i18n/setup';
import { isQuitting, resetQuittingForTests } from '../../lifecycle/quitting';
import { useVoiceStore } from '../../stores/voiceStore';
import { CloseInCallDialog } from './CloseInCallDialog';
import { useCloseConfirmStore } from './closeConfirmStore';
import { installDesktopBridgeForTest } from '../../bridge/desktopBridge';

const MESSAGE =
  'You are still connected to a voice session. Closing Wrenhold will disconnect you from voice or calls. Enable Close Button Minimizes to Tray if you want Wrenhold to stay connected in the background.';

function tryToClose(): Event {
  const event = new Event('beforeunload', { cancelable: true });
  act(() => {
    window.dispatchEvent(event);
  });
  return event;
}

describe('closing the desktop window during a call', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });
  beforeEach(() => {
    resetQuittingForTests();
    useCloseConfirmStore.setState({ open: false });
    useVoiceStore.getState().setActiveChannelId('lobby');
  });

  it('holds the close back and asks, then stays open on request', () => {
    const quitApp = vi.fn();
    installDesktopBridgeForTest({ quitApp });
    render(<CloseInCallDialog />);
    expect(tryToClose().defaultPrevented).toBe(true);
    const dialog = screen.getByRole('alertdialog', { name: 'Close Wrenhold While In Call?' });
    expect(dialog).toHaveTextContent(MESSAGE);
    fireEvent.click(screen.getByRole('button', { name: 'Stay Open' }));
    expect(quitApp).not.toHaveBeenCalled();
  });

  it('quits through the shell on "Close App" and closes the window if that fails', async () => {
    const quitApp = vi.fn(() => Promise.reject(new Error('no')));
    const close = vi.spyOn(window, 'close').mockImplementation(() => {});
    installDesktopBridgeForTest({ quitApp });
    render(<CloseInCallDialog />);
    tryToClose();
    fireEvent.click(screen.getByRole('button', { name: 'Close App' }));
    await waitFor(() => expect(close).toHaveBeenCalledOnce());
    expect(quitApp).toHaveBeenCalledOnce();
    expect(isQuitting()).toBe(true);
    expect(tryToClose().defaultPrevented).toBe(false);
  });
});
