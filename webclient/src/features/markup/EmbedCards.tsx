// Cards of the first-link embed: invites, sites that cannot be framed here, and previews.
import { useTranslation } from 'react-i18next';
import type { InviteLink as Invite } from './links';
import type { LinkPreview } from './linkPreviews';
import { ExternalLink, InviteLink } from './MarkupLink';
import { ViewableImage } from './ViewableImage';
import { VoiceMessagePlayer } from './VoiceMessagePlayer';
import styles from './Embeds.module.css';
import { GuardedImg, GuardedVideo } from './GuardedMedia';

export function InviteCard({ url, invite }: { url: string; invite: Invite }) {
  const { t } = useTranslation();
  return (
    <div className={styles.card}>
      <span className={styles.site}>{t('markup.invite.site')}</span>
      <span className={styles.title}>{t('markup.invite.title')}</span>
      <span className={styles.address}>{invite.canonical}</span>
      <InviteLink code={invite.code} canonical={invite.canonical} url={url}>
        <span className={styles.action}>{t('markup.invite.open')}</span>
      </InviteLink>
    </div>
  );
}

export function TwitchCard({ url, channel, preview }: { url: string; channel: string; preview: LinkPreview | null | undefined }) {
  const { t } = useTranslation();
  return (
    <div className={styles.card}>
      <div className={styles.cardHeader}>
        {preview?.authorAvatar && <GuardedImg className={styles.avatar} src={preview.authorAvatar} alt="" />}
        <span className={styles.site}>{t('markup.twitch.site')}</span>
        <span>{preview?.authorName ?? channel}</span>
      </div>
      <span className={styles.title}>{preview?.title ?? `twitch.tv/${channel}`}</span>
      <span className={styles.description}>{preview?.description ?? t('markup.twitch.blocked')}</span>
      <ExternalLink url={url} className={styles.action}>
        {t('markup.twitch.open')}
      </ExternalLink>
    </div>
  );
}

export function IwaraCard({ url }: { url: string }) {
  const { t } = useTranslation();
  return (
    <div className={styles.card}>
      <span className={styles.site}>Iwara</span>
      <span className={styles.description}>{t('markup.iwara.failed')}</span>
      <ExternalLink url={url} className={styles.action}>
        {t('markup.iwara.open')}
      </ExternalLink>
    </div>
  );
}

/** A document is offered as a link: frames of arbitrary sites are not allowed in this page. */
export function DocumentCard({ url }: { url: string }) {
  const { t } = useTranslation();
  const name = url.split(/[?#]/)[0].split('/').pop() || url;
  return (
    <div className={styles.card}>
      <span className={styles.site}>PDF</span>
      <span className={styles.title}>{name}</span>
      <ExternalLink url={url} className={styles.action}>
        {t('markup.document.open')}
      </ExternalLink>
    </div>
  );
}

function KickCard({ url, preview }: { url: string; preview: LinkPreview }) {
  const { t } = useTranslation();
  const who = preview.title ?? preview.authorName ?? t('markup.kick.streamer');
  return (
    <div className={styles.card}>
      <div className={styles.cardHeader}>
        {preview.authorAvatar && <GuardedImg className={styles.avatar} src={preview.authorAvatar} alt="" />}
        <span className={styles.site}>{preview.siteName ?? 'kick.com - VOD'}</span>
      </div>
      <ExternalLink url={url}>
        <span className={styles.title}>{t('markup.kick.watch', { name: who })}</span>
      </ExternalLink>
      {preview.description && <span className={styles.description}>{preview.description}</span>}
    </div>
  );
}

function TextBlock({ url, preview }: { url: string; preview: LinkPreview }) {
  const { t } = useTranslation();
  return (
    <>
      <span className={styles.site}>{preview.siteName ?? t('markup.preview.website')}</span>
      {preview.title && (
        <ExternalLink url={preview.url ?? url}>
          <span className={styles.title}>{preview.title}</span>
        </ExternalLink>
      )}
      {preview.description && <span className={styles.description}>{preview.description}</span>}
    </>
  );
}

export function PreviewCard({ url, preview }: { url: string; preview: LinkPreview }) {
  if (preview.type === 'kick') return <KickCard url={url} preview={preview} />;
  const images = preview.images.length > 1 ? preview.images.slice(0, 4) : [];
  return (
    <div className={styles.card}>
      {preview.type === 'media' && preview.video ? (
        preview.animated ? (
          <GuardedVideo className={styles.media} src={preview.video} muted loop autoPlay playsInline />
        ) : (
          <GuardedVideo className={styles.media} src={preview.video} controls preload="metadata" />
        )
      ) : preview.type === 'media' && preview.audio ? (
        <VoiceMessagePlayer src={preview.audio} />
      ) : images.length > 0 ? (
        <div className={styles.grid}>
          {images.map((image, index) => (
            <ViewableImage key={index} url={image} group={images} index={index} />
          ))}
        </div>
      ) : (
        preview.image && <ViewableImage url={preview.image} className={styles.cardImage} />
      )}
      <TextBlock url={url} preview={preview} />
    </div>
  );
}
