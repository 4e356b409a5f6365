import { beforeEach, describe, expect, it } from 'vitest';
import { markQuitting, resetQuittingForTests } from '../../lifecycle/quitting';
import { useCallStore } from '../../stores/callStore';
import { useSettingsStore } from '../../stores/settingsStore';
import { useVoiceStore } from '../../stores/voiceStore';
import { shouldConfirmClose } from './unloadGuard';
import { installDesktopBridgeForTest, removeDesktopBridgeForTest } from '../../bridge/desktopBridge';

describe('shouldConfirmClose', () => {
  beforeEach(() => {
    resetQuittingForTests();
    installDesktopBridgeForTest({});
  });

  it('asks while in a voice channel or an active call', () => {
    expect(shouldConfirmClose()).toBe(false);
    useVoiceStore.getState().setActiveChannelId('general');
    expect(shouldConfirmClose()).toBe(true);
    useVoiceStore.getState().setActiveChannelId(null);
    useCallStore.getState().setPhase('active');
    expect(shouldConfirmClose()).toBe(true);
  });

  it.each([
    ['minimize to tray is on', () => useSettingsStore.getState().setSetting('minimizeToTray', true)],
    ['the client is quitting', () => markQuitting()],
    ['there is no desktop shell', () => removeDesktopBridgeForTest()],
  ])('does not ask when %s', (_name, arrange) => {
    useVoiceStore.getState().setPendingChannelId('general');
    arrange();
    expect(shouldConfirmClose()).toBe(false);
  });
});
