import { isDesktopShell } from '../../bridge/desktopBridge';
import { DocumentCard, InviteCard, PreviewCard, TwitchCard } from './EmbedCards';
import { IwaraEmbed } from './IwaraEmbed';
import { instagramEmbedUrl, PlayerFrame, twitchPlayerUrl, vimeoPlayerUrl, youtubePlayerUrl } from './EmbedFrames';
import type { Embed } from './embeds';
import { useLinkPreview } from './linkPreviews';
import { ViewableImage } from './ViewableImage';
import { VoiceMessagePlayer } from './VoiceMessagePlayer';
import { EmbedSender } from './ViewableImage';
import styles from './Embeds.module.css';
import { GuardedVideo } from './GuardedMedia';

function Previewed({ url }: { url: string }) {
  const preview = useLinkPreview(url);
  return preview ? <PreviewCard url={url} preview={preview} /> : null;
}

function DesktopTwitch({ url, channel }: { url: string; channel: string }) {
  const preview = useLinkPreview(url);
  return <TwitchCard url={url} channel={channel} preview={preview} />;
}

function EmbedBody({ embed }: { embed: Embed }) {
  switch (embed.kind) {
    case 'invite':
      return <InviteCard url={embed.url} invite={embed.invite} />;
    case 'image':
      return <ViewableImage url={embed.url} className={styles.media} />;
    case 'video':
      return <GuardedVideo className={styles.media} src={embed.url} controls preload="metadata" />;
    case 'audio':
      return <VoiceMessagePlayer src={embed.url} />;
    case 'document':
      return <DocumentCard url={embed.url} />;
    case 'youtube':
      return <PlayerFrame src={youtubePlayerUrl(embed.videoId)} title="YouTube" tall={embed.shorts} />;
    case 'vimeo':
      return <PlayerFrame src={vimeoPlayerUrl(embed.videoId)} title="Vimeo" />;
    case 'twitch':
      return isDesktopShell() ? <DesktopTwitch url={embed.url} channel={embed.channel} /> : <PlayerFrame src={twitchPlayerUrl(embed.channel)} title="Twitch" />;
    case 'instagram':
      return <PlayerFrame src={instagramEmbedUrl(embed.path, embed.itemId)} title="Instagram" tall />;
    case 'iwara':
      return <IwaraEmbed url={embed.url} videoId={embed.videoId} />;
    case 'preview':
      return <Previewed url={embed.url} />;
  }
}

export function LinkEmbed({ embed, senderName, senderAvatar = null }: { embed: Embed; senderName?: string; senderAvatar?: string | null }) {
  return (
    <EmbedSender.Provider value={{ name: senderName ?? null, avatar: senderAvatar }}>
      <div className={styles.embed}>
        <EmbedBody embed={embed} />
      </div>
    </EmbedSender.Provider>
  );
}
