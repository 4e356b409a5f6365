// Settings of the renderer that depend on where the service runs. The service's public web
// host decides which links are invites; the oEmbed aggregation service is asked for link
// previews before the realm when one is set (none by default: previews then come from the
// realm alone and nothing outside is contacted). The Iwara API is asked, in the desktop window
// only, for the files of an Iwara video.
import { AUTH_BASE } from '../../config/authBase';

export interface MarkupConfig {
  publicWebOrigin: string;
  oembedService: string | null;
  iwaraApi: string;
}

const IWARA_API = ((import.meta.env.VITE_WRENHOLD_IWARA_API as string | undefined)?.trim() || 'https://api.iwara.tv').replace(/\/+$/, '');

const configured = (import.meta.env.VITE_WRENHOLD_PUBLIC_WEB_ORIGIN as string | undefined)?.trim();

const defaults = (): MarkupConfig => ({ publicWebOrigin: (configured || AUTH_BASE).replace(/\/+$/, ''), oembedService: null, iwaraApi: IWARA_API });

let current: MarkupConfig = defaults();

export const markupConfig = (): MarkupConfig => current;

export function setMarkupConfig(change: Partial<MarkupConfig>): void {
  current = { ...current, ...change };
}

export function resetMarkupConfigForTest(): void {
  current = defaults();
}
