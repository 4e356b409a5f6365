// Players of other sites, each in a sandboxed frame, and only for hosts the page's content
// security policy lets frames come from.
import { markupConfig } from './markupConfig';
import styles from './Embeds.module.css';

const SANDBOX = 'allow-scripts allow-same-origin allow-presentation allow-popups allow-popups-to-escape-sandbox';
const ALLOW = 'autoplay; encrypted-media; fullscreen; picture-in-picture';

/** The page's own http(s) origin, or (in the desktop window) the service's public web origin. */
export function embeddingOrigin(): string {
  const { protocol, origin } = window.location;
  return protocol === 'http:' || protocol === 'https:' ? origin : markupConfig().publicWebOrigin;
}

export function youtubePlayerUrl(videoId: string, origin: string = embeddingOrigin()): string {
  const params = new URLSearchParams({ rel: '0', modestbranding: '1', playsinline: '1', origin, widget_referrer: origin });
  return `https://www.youtube.com/embed/${encodeURIComponent(videoId)}?${params}`;
}

export const vimeoPlayerUrl = (videoId: string) => `https://player.vimeo.com/video/${encodeURIComponent(videoId)}`;

export function twitchPlayerUrl(channel: string, parentHost: string = window.location.hostname): string {
  return `https://player.twitch.tv/?${new URLSearchParams({ channel, parent: parentHost, muted: 'true' })}`;
}

export const instagramEmbedUrl = (path: string, itemId: string) => `https://www.instagram.com/${path}/${encodeURIComponent(itemId)}/embed/captioned/`;

export function PlayerFrame({ src, title, tall = false }: { src: string; title: string; tall?: boolean }) {
  return (
    <div className={tall ? styles.tallFrame : styles.wideFrame}>
      <iframe src={src} title={title} sandbox={SANDBOX} allow={ALLOW} allowFullScreen referrerPolicy="strict-origin-when-cross-origin" loading="lazy" />
    </div>
  );
}
