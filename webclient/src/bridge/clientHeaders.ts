import { isDesktopShell } from './desktopBridge';

/** Headers that tell Wrenhold Central which kind of client is calling. */
export function centralClientHeaders(): Record<string, string> {
  return isDesktopShell() ? { 'X-Wrenhold-Client': 'desktop' } : {};
}
