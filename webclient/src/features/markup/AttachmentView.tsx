// Attachments of a message, the one view for the message list and inline placeholders:
// images open the media viewer, video and sound play in place, other files are links named
// by the file name; each stays behind its content cover when its tags ask for one.
import { Forward } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useSettingsStore } from '../../stores/settingsStore';
import { parseBlocks } from './blocks';
import { parseInline, type InlineNode } from './inline';
import { attachmentAddress, MarkupContext, attachmentName, isImageAttachment, useMarkupSettings, type MarkupAttachment } from './markupContext';
import { ExternalLink } from './MarkupLink';
import { openForwardMedia } from './mediaViewer/mediaViewerStore';
import { useOpenMedia } from './mediaViewer/useOpenMedia';
import { SensitiveCover } from './SensitiveCover';
import { tokenizeText } from './textTokens';
import { VoiceMessagePlayer } from './VoiceMessagePlayer';
import styles from './Markup.module.css';
import { GuardedImg, GuardedVideo } from './GuardedMedia';

const isVideo = (attachment: MarkupAttachment) => (attachment.mime ?? '').startsWith('video/');
const isAudio = (attachment: MarkupAttachment) => (attachment.mime ?? '').startsWith('audio/');

export function AttachmentView({ attachments, index }: { attachments: readonly MarkupAttachment[]; index: number }) {
  const { t } = useTranslation();
  const { realmAddress, thumbnails, onOpenMedia } = useMarkupSettings();
  const attachment = attachments[index];
  if (!attachment) return null;
  const name = attachmentName(attachment);
  const full = attachmentAddress(attachment, realmAddress, false);
  if (!full) return <span>{name}</span>;
  if (isAudio(attachment)) {
    return (
      <SensitiveCover tags={attachment.nsfw_tags}>
        <VoiceMessagePlayer src={full} label={t('markup.attachment.voiceMessage')} />
      </SensitiveCover>
    );
  }
  if (isVideo(attachment)) {
    return (
      <SensitiveCover tags={attachment.nsfw_tags}>
        <GuardedVideo className={styles.inlineImage} src={full} controls preload="metadata" aria-label={name} fallback={<ExternalLink url={full}>{name}</ExternalLink>} />
      </SensitiveCover>
    );
  }
  if (!isImageAttachment(attachment)) {
    return (
      <SensitiveCover tags={attachment.nsfw_tags}>
        <ExternalLink url={full}>{name}</ExternalLink>
      </SensitiveCover>
    );
  }
  const shown = attachmentAddress(attachment, realmAddress, thumbnails) ?? full;
  const image = <GuardedImg className={styles.inlineImage} src={shown} alt={name} loading="lazy" fallback={name} />;
  return (
    <SensitiveCover tags={attachment.nsfw_tags}>
      {onOpenMedia ? (
        <button type="button" className={styles.imageButton} onClick={() => onOpenMedia(attachments, index)} aria-label={name}>
          {image}
        </button>
      ) : (
        <ExternalLink url={full} className={styles.imageLink}>
          {image}
        </ExternalLink>
      )}
    </SensitiveCover>
  );
}

function collectPlaced(nodes: readonly InlineNode[], placed: Set<number>): void {
  for (const node of nodes) {
    // Code is drawn as typed: a placeholder there draws nothing, so it places nothing.
    if (node.type === 'code') continue;
    if (node.type === 'text') {
      for (const token of tokenizeText(node.text)) if (token.type === 'placeholder') placed.add(token.index - 1);
    } else collectPlaced(node.children, placed);
  }
}

/** Indexes (from 0) of the attachments a text already draws through its placeholders. */
export function placedAttachments(text: string): Set<number> {
  const placed = new Set<number>();
  for (const block of parseBlocks(text)) {
    if (block.type === 'code') continue;
    const lines = block.type === 'quote' ? block.lines : [block.text];
    for (const line of lines) collectPlaced(parseInline(line), placed);
  }
  return placed;
}

export interface MessageAttachmentsProps {
  attachments: readonly MarkupAttachment[];
  realmAddress: string | null;
  /** The message text: attachments its placeholders draw are not drawn again. */
  text?: string;
  senderName?: string;
  senderAvatar?: string | null;
  /** Offers "Forward" on each attachment. */
  forwardable?: boolean;
}

/** Every attachment of a message, for the message list. */
export function MessageAttachments({ attachments, realmAddress, text = '', senderName, senderAvatar, forwardable = false }: MessageAttachmentsProps) {
  const { t } = useTranslation();
  const settings = useMarkupSettings();
  const thumbnails = useSettingsStore((state) => state.settings.enableImageThumbnailing);
  const onOpenMedia = useOpenMedia(realmAddress, senderName, senderAvatar);
  const placed = useMemo(() => placedAttachments(text), [text]);
  if (attachments.every((_, index) => placed.has(index))) return null;
  return (
    <MarkupContext.Provider value={{ ...settings, realmAddress, attachments, thumbnails, onOpenMedia }}>
      <div className={styles.attachments}>
        {attachments.map((attachment, index) => {
          if (placed.has(index)) return null;
          const full = forwardable ? attachmentAddress(attachment, realmAddress, false) : null;
          return (
            <div key={`${index} ${attachment.url}`} className={styles.attachment}>
              <AttachmentView attachments={attachments} index={index} />
              {full && (
                <button
                  type="button"
                  className={styles.forwardButton}
                  onClick={() => openForwardMedia(full)}
                  aria-label={t('markup.attachment.forwardNamed', { name: attachmentName(attachment) })}
                  title={t('markup.attachment.forward')}
                >
                  <Forward size={14} aria-hidden="true" />
                </button>
              )}
            </div>
          );
        })}
      </div>
    </MarkupContext.Provider>
  );
}
