import { callBridge } from '../../bridge/desktopBridge';
import { markQuitting } from '../../lifecycle/quitting';
import { WINDOW_EVENTS } from '../../lifecycle/windowEvents';
import { getActiveNativePublisherId } from '../screenshare';
import { SESSION_KEYS } from '../../storage/keys';
import { writeItem } from '../../storage/webStorage';
import { beforeSoftReloadTasks } from './softReloadHooks';

export const SOFT_RELOAD_EVENT = WINDOW_EVENTS.softReload;
export const SOFT_RELOAD_DELAY_MS = 150;
export const SOFT_RELOAD_STOP_TIMEOUT_MS = 2500;

const delay = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** True for F5 or Ctrl/Cmd+R that nobody handled yet and that is not auto-repeat. */
export function isSoftReloadKey(event: KeyboardEvent): boolean {
  if (event.repeat || event.defaultPrevented) return false;
  if (event.key === 'F5') return true;
  return (event.ctrlKey || event.metaKey) && (event.key === 'r' || event.key === 'R');
}

async function stopSharesWithin(timeoutMs: number): Promise<void> {
  const stops: Promise<unknown>[] = beforeSoftReloadTasks().map((task) => Promise.resolve().then(task).catch(() => undefined));
  stops.push(callBridge('stopNativeWhipPublisher', getActiveNativePublisherId()));
  await Promise.race([Promise.all(stops), delay(timeoutMs)]);
}

export interface SoftReloadDeps {
  reload: () => void;
}

/**
 * Installs the keyboard shortcut and the event handler. The handler runs once per page:
 * it stops shares (bounded in time), marks the next load to skip the splash and show
 * the refreshing overlay, and reloads.
 */
export function installSoftReload(target: Window = window, deps: SoftReloadDeps = { reload: () => window.location.reload() }): () => void {
  let started = false;

  const onKeyDown = (event: KeyboardEvent) => {
    if (!isSoftReloadKey(event)) return;
    event.preventDefault();
    target.dispatchEvent(new CustomEvent(SOFT_RELOAD_EVENT));
  };

  const onSoftReload = async () => {
    if (started) return;
    started = true;
    await delay(SOFT_RELOAD_DELAY_MS);
    await stopSharesWithin(SOFT_RELOAD_STOP_TIMEOUT_MS);
    writeItem('session', SESSION_KEYS.softReloadBypassSplash, '1');
    writeItem('session', SESSION_KEYS.softReloadOverlay, '1');
    markQuitting();
    deps.reload();
  };

  target.addEventListener('keydown', onKeyDown);
  target.addEventListener(SOFT_RELOAD_EVENT, onSoftReload);
  return () => {
    target.removeEventListener('keydown', onKeyDown);
    target.removeEventListener(SOFT_RELOAD_EVENT, onSoftReload);
  };
}
