import { callBridgeQuietly } from '../../../bridge/desktopBridge';
import { getSettings } from '../../../stores/settingsStore';

/** Writes one voice event to the shell's voice log while the user has the debug switch on. */
export function voiceDebug(event: string, detail?: Record<string, unknown>): void {
  if (!getSettings().voiceDebugConsoleEnabled) return;
  void callBridgeQuietly('voiceDebugLog', { at: Date.now(), event, ...(detail ?? {}) });
}
