import { isDesktopShell } from '../../bridge/desktopBridge';
import { isQuitting } from '../../lifecycle/quitting';
import { isInActiveCall, useCallStore } from '../../stores/callStore';
import { getSettings } from '../../stores/settingsStore';
import { isInVoice, useVoiceStore } from '../../stores/voiceStore';

type UnloadTask = () => void;
const unloadTasks = new Set<UnloadTask>();

/** Synchronous work for the moment the page goes away (leave voice, save reconnect record). */
export function registerUnloadTask(task: UnloadTask): () => void {
  unloadTasks.add(task);
  return () => unloadTasks.delete(task);
}

/**
 * Closing the desktop window would drop a voice session. Unless the window only hides to
 * the tray, or the client itself is quitting, the close is held back and the user asked.
 */
export function shouldConfirmClose(): boolean {
  if (!isDesktopShell() || isQuitting()) return false;
  if (getSettings().minimizeToTray) return false;
  return isInVoice(useVoiceStore.getState()) || isInActiveCall(useCallStore.getState());
}

export function installUnloadGuard(askToConfirm: () => void, target: Window = window): () => void {
  const onBeforeUnload = (event: BeforeUnloadEvent) => {
    unloadTasks.forEach((task) => {
      try {
        task();
      } catch {
        // The page is going away; a failing task must not block the others.
      }
    });
    if (!shouldConfirmClose()) return;
    event.preventDefault();
    event.returnValue = '';
    askToConfirm();
  };
  target.addEventListener('beforeunload', onBeforeUnload);
  return () => target.removeEventListener('beforeunload', onBeforeUnload);
}
