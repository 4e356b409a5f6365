import { useEffect } from 'react';
import { callBridgeQuietly, isDesktopShell } from '../bridge/desktopBridge';
import { useSettingsStore } from '../stores/settingsStore';

/**
 * The client owns these desktop preferences: each is pushed to the shell on mount and
 * again whenever it alone changes, so the shell's stored copy follows the client's.
 */
export function useDesktopSettingsPush(): void {
  const updateChannel = useSettingsStore((state) => state.settings.updateChannel);
  const voiceDebugConsoleEnabled = useSettingsStore((state) => state.settings.voiceDebugConsoleEnabled);
  const openOnStartup = useSettingsStore((state) => state.settings.openOnStartup);
  const minimizeToTray = useSettingsStore((state) => state.settings.minimizeToTray);
  const openLinksInApp = useSettingsStore((state) => state.settings.openLinksInApp);

  useEffect(() => {
    if (isDesktopShell()) void callBridgeQuietly('setUpdateChannel', updateChannel);
  }, [updateChannel]);
  useEffect(() => {
    if (isDesktopShell()) void callBridgeQuietly('setVoiceDebugConsoleEnabled', voiceDebugConsoleEnabled);
  }, [voiceDebugConsoleEnabled]);
  useEffect(() => {
    if (isDesktopShell()) void callBridgeQuietly('setOpenOnStartup', openOnStartup);
  }, [openOnStartup]);
  useEffect(() => {
    if (isDesktopShell()) void callBridgeQuietly('setMinimizeToTray', minimizeToTray);
  }, [minimizeToTray]);
  useEffect(() => {
    if (isDesktopShell()) void callBridgeQuietly('setOpenLinksInApp', openLinksInApp);
  }, [openLinksInApp]);
}
