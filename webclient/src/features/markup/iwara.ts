// Playing an Iwara video inside the desktop window: the site's public API names the video's
// file list, whose sources are tried best first. Every address is checked to be http(s)
// before it is asked for or played.
import { plainHttp } from '../../api/httpClient';
import { mayFetch } from './fetchPolicy';
import { safeHttpUrl } from './links';
import { markupConfig } from './markupConfig';

/** Source names from best to worst; names not listed come after all of them. */
export const IWARA_RANKS = ['source', '1080', '720', '540', '480', '360', '240', 'preview'] as const;

const REQUEST_TIMEOUT_MS = 15_000;

function rankOf(name: string): number {
  const at = (IWARA_RANKS as readonly string[]).indexOf(name.trim().toLowerCase());
  return at < 0 ? IWARA_RANKS.length : at;
}

/** Protocol-relative addresses ("//files...") are taken as https. */
function playable(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const address = value.startsWith('//') ? `https:${value}` : value;
  return safeHttpUrl(address);
}

/** The playable addresses of a file list, best first. */
export function rankIwaraSources(files: unknown): string[] {
  if (!Array.isArray(files)) return [];
  const ranked: { rank: number; order: number; url: string }[] = [];
  files.forEach((file, order) => {
    if (!file || typeof file !== 'object') return;
    const entry = file as { name?: unknown; src?: { view?: unknown; download?: unknown } | null; url?: unknown };
    const url = playable(entry.src?.view) ?? playable(entry.src?.download) ?? playable(entry.url);
    if (url) ranked.push({ rank: rankOf(typeof entry.name === 'string' ? entry.name : ''), order, url });
  });
  ranked.sort((a, b) => a.rank - b.rank || a.order - b.order);
  return [...new Set(ranked.map((entry) => entry.url))];
}

async function getJson(address: string): Promise<unknown> {
  if (!mayFetch(address)) return null;
  const response = await plainHttp.get<unknown>(address, { timeout: REQUEST_TIMEOUT_MS });
  return response.data;
}

const resolved = new Map<string, Promise<string[]>>();

async function resolve(videoId: string): Promise<string[]> {
  try {
    const video = (await getJson(`${markupConfig().iwaraApi}/video/${encodeURIComponent(videoId)}`)) as { fileUrl?: unknown } | null;
    const fileList = playable(video?.fileUrl);
    return fileList ? rankIwaraSources(await getJson(fileList)) : [];
  } catch {
    return [];
  }
}

/** The video's sources, best first; empty when it cannot be resolved. Asked once per video. */
export function resolveIwaraSources(videoId: string): Promise<string[]> {
  let pending = resolved.get(videoId);
  if (!pending) {
    pending = resolve(videoId);
    resolved.set(videoId, pending);
  }
  return pending;
}

export function resetIwaraForTest(): void {
  resolved.clear();
}
