import { useEffect } from 'react';
import { callBridgeQuietly, isDesktopShell } from '../bridge/desktopBridge';
import { useVersionStore } from '../stores/versionStore';

/** The shell knows the installed build; its version replaces the built-in one. */
export function useShellAppVersion(): void {
  useEffect(() => {
    if (!isDesktopShell()) return;
    void callBridgeQuietly('getAppVersion').then((result) => {
      const version = result?.version;
      if (typeof version === 'string' && version.trim() !== '') useVersionStore.getState().setClientVersion(version);
    });
  }, []);
}
