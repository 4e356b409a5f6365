import { useEffect } from 'react';
import { callBridgeQuietly, isDesktopShell } from '../bridge/desktopBridge';
import { applyCompositorClass, compositorClassFor } from './compositorClass';

export function useCompositorClass(): void {
  useEffect(() => {
    let cancelled = false;
    const desktop = isDesktopShell();
    if (!desktop) {
      applyCompositorClass('compositor-browser');
      return undefined;
    }
    void callBridgeQuietly('getScreenShareVideoEncoding').then((report) => {
      if (!cancelled) applyCompositorClass(compositorClassFor(report, true));
    });
    return () => {
      cancelled = true;
    };
  }, []);
}
