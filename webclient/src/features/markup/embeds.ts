// Which single embed the first address of a text gets, in a fixed order of kinds.
import { firstDrawnAddress } from './codeScopes';
import { inviteOf, type InviteLink } from './links';

export type Embed =
  | { kind: 'invite'; url: string; invite: InviteLink }
  | { kind: 'image' | 'video' | 'audio' | 'document'; url: string }
  | { kind: 'youtube'; url: string; videoId: string; shorts: boolean }
  | { kind: 'vimeo'; url: string; videoId: string }
  | { kind: 'twitch'; url: string; channel: string }
  | { kind: 'instagram'; url: string; path: 'p' | 'reel' | 'tv'; itemId: string }
  | { kind: 'iwara'; url: string; videoId: string }
  | { kind: 'preview'; url: string };

const IMAGE = ['png', 'jpg', 'jpeg', 'gif', 'webp', 'apng'];
const VIDEO = ['mp4', 'webm', 'ogg'];
const AUDIO = ['mp3', 'wav', 'ogg', 'm4a', 'aac', 'flac'];

export function extensionOf(url: URL): string {
  const last = url.pathname.split('/').pop() ?? '';
  const dot = last.lastIndexOf('.');
  return dot < 0 ? '' : last.slice(dot + 1).toLowerCase();
}

const hostIs = (url: URL, ...hosts: string[]) => hosts.includes(url.hostname.toLowerCase().replace(/^(www|m)\./, ''));
const pathParts = (url: URL) => url.pathname.split('/').filter(Boolean);
const VIDEO_ID = /^[A-Za-z0-9_-]{6,20}$/;

function youtube(url: URL): { videoId: string; shorts: boolean } | null {
  if (hostIs(url, 'youtu.be')) {
    const id = pathParts(url)[0] ?? '';
    return VIDEO_ID.test(id) ? { videoId: id, shorts: false } : null;
  }
  if (!hostIs(url, 'youtube.com', 'music.youtube.com')) return null;
  const parts = pathParts(url);
  if (parts[0] === 'watch') {
    const id = url.searchParams.get('v') ?? '';
    return VIDEO_ID.test(id) ? { videoId: id, shorts: false } : null;
  }
  if (parts[0] === 'shorts' && VIDEO_ID.test(parts[1] ?? '')) return { videoId: parts[1], shorts: true };
  return null;
}

/** The embed of one address. */
export function embedFor(address: string): Embed | null {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  const invite = inviteOf(address);
  if (invite) return { kind: 'invite', url: address, invite };
  const extension = extensionOf(url);
  if (IMAGE.includes(extension)) return { kind: 'image', url: address };
  if (VIDEO.includes(extension)) return { kind: 'video', url: address };
  if (AUDIO.includes(extension)) return { kind: 'audio', url: address };
  if (extension === 'pdf') return { kind: 'document', url: address };
  const tube = youtube(url);
  if (tube) return { kind: 'youtube', url: address, ...tube };
  const parts = pathParts(url);
  if (hostIs(url, 'vimeo.com') && /^\d+$/.test(parts[0] ?? '')) return { kind: 'vimeo', url: address, videoId: parts[0] };
  if (hostIs(url, 'twitch.tv') && parts.length === 1 && /^[A-Za-z0-9_]{3,25}$/.test(parts[0])) return { kind: 'twitch', url: address, channel: parts[0].toLowerCase() };
  if (hostIs(url, 'instagram.com') && ['p', 'reel', 'tv'].includes(parts[0] ?? '') && /^[A-Za-z0-9_-]{1,64}$/.test(parts[1] ?? '')) {
    return { kind: 'instagram', url: address, path: parts[0] as 'p' | 'reel' | 'tv', itemId: parts[1] };
  }
  if (hostIs(url, 'iwara.tv') && parts[0] === 'video' && /^[A-Za-z0-9_-]{1,64}$/.test(parts[1] ?? '')) return { kind: 'iwara', url: address, videoId: parts[1] };
  return { kind: 'preview', url: address };
}

/**
 * The embed of the first address the text draws: the address its link opens (a bold link's
 * "**" is no part of it). A link drawn inside a spoiler gets no embed, which would show it
 * uncovered below the message.
 */
export function firstEmbed(text: string): Embed | null {
  const first = firstDrawnAddress(text);
  return first && !first.inSpoiler ? embedFor(first.address) : null;
}

const SOCIAL_PREVIEW_HOSTS = ['twitter.com', 'x.com', 'fxtwitter.com', 'vxtwitter.com', 'fixupx.com', 'fixvx.com', 'nitter.net', 'kick.com'];

/** A message that is only this address, embedded like this, draws the embed alone. */
export function embedReplacesText(text: string, embed: Embed | null): boolean {
  if (!embed || text.trim() !== embed.url) return false;
  if (embed.kind === 'preview') {
    try {
      return hostIs(new URL(embed.url), ...SOCIAL_PREVIEW_HOSTS);
    } catch {
      return false;
    }
  }
  return embed.kind !== 'vimeo' && embed.kind !== 'document';
}
