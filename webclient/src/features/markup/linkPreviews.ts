// Link previews, kept per address for the page's lifetime; concurrent requests share one.
import { useEffect, useSyncExternalStore } from 'react';
import { getEmbed } from '../../api/endpoints/messages';
import { plainHttp } from '../../api/httpClient';
import { AUTH_BASE } from '../../config/authBase';
import { useAuthStore } from '../../stores/authStore';
import { useServerStore } from '../../stores/serverStore';
import { mayFetch } from './fetchPolicy';
import { safeHttpUrl } from './links';
import { markupConfig } from './markupConfig';

export interface LinkPreview {
  type: string | null;
  url: string | null;
  siteName: string | null;
  title: string | null;
  description: string | null;
  image: string | null;
  images: string[];
  video: string | null;
  audio: string | null;
  animated: boolean;
  authorName: string | null;
  authorAvatar: string | null;
}

const text = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value.trim() : null);

/** An address made absolute against the service that answered; anything but http(s) is dropped. */
export function absoluteOn(base: string, value: unknown): string | null {
  const address = text(value);
  if (!address) return null;
  try {
    return safeHttpUrl(new URL(address, `${base.replace(/\/+$/, '')}/`).href);
  } catch {
    return null;
  }
}

export function readServicePreview(body: unknown, base: string): LinkPreview | null {
  const outer = body && typeof body === 'object' ? (body as Record<string, unknown>) : null;
  const embed = outer?.embed && typeof outer.embed === 'object' ? (outer.embed as Record<string, unknown>) : null;
  if (!embed) return null;
  const images = Array.isArray(embed.images) ? embed.images.map((image) => absoluteOn(base, image)).filter((image): image is string => image !== null) : [];
  return {
    type: text(embed.type),
    url: absoluteOn(base, embed.url),
    siteName: text(embed.siteName ?? embed.site_name ?? embed.provider),
    title: text(embed.title),
    description: text(embed.description),
    image: absoluteOn(base, embed.image),
    images,
    video: absoluteOn(base, embed.video),
    audio: absoluteOn(base, embed.audio),
    animated: embed.animated === true,
    authorName: text(embed.authorName ?? embed.author_name ?? embed.author),
    authorAvatar: absoluteOn(base, embed.authorAvatar ?? embed.author_avatar),
  };
}

const hostOf = (address: string) => {
  try {
    return new URL(address).hostname.toLowerCase().replace(/^(www|m)\./, '');
  } catch {
    return '';
  }
};
const isXOrInstagram = (address: string) => ['twitter.com', 'x.com', 'instagram.com'].includes(hostOf(address));
const isTwitch = (address: string) => hostOf(address) === 'twitch.tv';

export function readOembed(body: unknown, address: string): LinkPreview | null {
  if (!body || typeof body !== 'object') return null;
  const answer = body as Record<string, unknown>;
  const title = text(answer.title);
  const thumbnail = safeHttpUrl(text(answer.thumbnail_url) ?? '');
  const provider = text(answer.provider_name);
  if (!title && !thumbnail && !provider) return null;
  const author = text(answer.author_name);
  const avatar = safeHttpUrl(text(answer.author_avatar ?? answer.author_thumbnail) ?? '');
  return {
    type: null,
    url: address,
    siteName: provider,
    title,
    description: text(answer.description) ?? (author ? `By ${author}` : null),
    image: isTwitch(address) ? (avatar ?? thumbnail) : thumbnail,
    images: [],
    video: null,
    audio: null,
    animated: false,
    authorName: author,
    authorAvatar: avatar,
  };
}

async function askOembed(address: string): Promise<LinkPreview | null> {
  const service = markupConfig().oembedService;
  if (!service || isXOrInstagram(address) || !mayFetch(service)) return null;
  try {
    const response = await plainHttp.get(service, { params: { url: address }, timeout: 10_000 });
    return readOembed(response.data, address);
  } catch {
    return null;
  }
}

async function askService(address: string): Promise<LinkPreview | null> {
  const realmUrl = useServerStore.getState().activeServerUrl ?? useAuthStore.getState().serverUrl;
  const fromCentral = !realmUrl;
  try {
    return readServicePreview(await getEmbed(address, fromCentral), realmUrl ?? AUTH_BASE);
  } catch {
    return null;
  }
}

const settled = new Map<string, LinkPreview | null>();
const inFlight = new Map<string, Promise<LinkPreview | null>>();
const listeners = new Set<() => void>();
let version = 0;

export function loadLinkPreview(address: string): Promise<LinkPreview | null> {
  if (settled.has(address)) return Promise.resolve(settled.get(address) ?? null);
  const running = inFlight.get(address);
  if (running) return running;
  const request = (async () => (await askOembed(address)) ?? (await askService(address)))().then((preview) => {
    inFlight.delete(address);
    // An Instagram answer without an image is asked again next time.
    if (!(hostOf(address) === 'instagram.com' && !preview?.image)) settled.set(address, preview);
    version += 1;
    listeners.forEach((listener) => listener());
    return preview;
  });
  inFlight.set(address, request);
  return request;
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => listeners.delete(listener);
};

/** The preview of an address: undefined while it loads, null when there is none. */
export function useLinkPreview(address: string | null): LinkPreview | null | undefined {
  useSyncExternalStore(subscribe, () => version);
  useEffect(() => {
    if (address) void loadLinkPreview(address);
  }, [address]);
  if (!address) return null;
  return settled.has(address) ? settled.get(address) : undefined;
}

export function resetLinkPreviewsForTest(): void {
  settled.clear();
  inFlight.clear();
}
