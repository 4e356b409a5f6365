// Attachments of a message: images as images named by the file name, other files as links
// named by it, each behind its content cover when its tags ask for one.
import { useSettingsStore } from '../../stores/settingsStore';
import { attachmentAddress, MarkupContext, attachmentName, isImageAttachment, useMarkupSettings, type MarkupAttachment } from './markupContext';
import { ExternalLink } from './MarkupLink';
import { SensitiveCover } from './SensitiveCover';
import styles from './Markup.module.css';

export function AttachmentView({ attachments, index }: { attachments: readonly MarkupAttachment[]; index: number }) {
  const { realmAddress, thumbnails, onOpenMedia } = useMarkupSettings();
  const attachment = attachments[index];
  if (!attachment) return null;
  const name = attachmentName(attachment);
  const full = attachmentAddress(attachment, realmAddress, false);
  if (!full) return <span>{name}</span>;
  if (!isImageAttachment(attachment)) {
    return (
      <SensitiveCover tags={attachment.nsfw_tags}>
        <ExternalLink url={full}>{name}</ExternalLink>
      </SensitiveCover>
    );
  }
  const shown = attachmentAddress(attachment, realmAddress, thumbnails) ?? full;
  const image = <img className={styles.inlineImage} src={shown} alt={name} loading="lazy" />;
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

/** Every attachment of a message, for the message list. */
export function MessageAttachments({ attachments, realmAddress }: { attachments: readonly MarkupAttachment[]; realmAddress: string | null }) {
  const settings = useMarkupSettings();
  const thumbnails = useSettingsStore((state) => state.settings.enableImageThumbnailing);
  return (
    <MarkupContext.Provider value={{ ...settings, realmAddress, attachments, thumbnails }}>
      <div className={styles.attachments}>
        {attachments.map((attachment, index) => (
          <AttachmentView key={`${index} ${attachment.url}`} attachments={attachments} index={index} />
        ))}
      </div>
    </MarkupContext.Provider>
  );
}
