// The one renderer of message texts, forum posts, rule texts and welcome answers. It builds
// React elements only; no text, address or manifest field is ever handed over as markup.
import { useMemo, type ReactNode } from 'react';
import { useSettingsStore } from '../../stores/settingsStore';
import { parseBlocks, type Block } from './blocks';
import { CodeBlock } from './CodeBlock';
import { drawnEmoteCodes } from './codeScopes';
import { embedReplacesText, firstEmbed } from './embeds';
import { ForwardedMediaView } from './ForwardedMediaView';
import { parseForwarded } from './forwarded';
import { parseInline } from './inline';
import { InlineNodes } from './InlineNodes';
import { LinkEmbed } from './LinkEmbed';
import { useLinkPreview } from './linkPreviews';
import { MarkupContext, type MarkupAttachment, type MarkupSettings } from './markupContext';
import { useOpenMedia } from './mediaViewer/useOpenMedia';
import { useMarkupCaches } from './useMarkupCaches';
import styles from './Markup.module.css';

export interface MessageMarkupProps {
  text: string;
  allowLinks?: boolean;
  allowEmbeds?: boolean;
  /** Draws every inline emote at this size instead of the automatic one. */
  emoteSizePx?: number;
  attachments?: readonly MarkupAttachment[];
  /** The realm the text is shown in (null for direct messages and Central); attachment paths are relative to it. */
  realmAddress?: string | null;
  senderName?: string;
  senderAvatar?: string | null;
  /** Opens the invite dialog; without it an invite link opens the invite page. */
  onOpenInvite?: (code: string, canonical: string) => void;
  /** Opens media over the attachments at an index; without it the page's media viewer does. */
  onOpenMedia?: (attachments: readonly MarkupAttachment[], index: number) => void;
  className?: string;
}

const HEADING_CLASS = { 1: styles.heading1, 2: styles.heading2, 3: styles.heading3 } as const;

function InlineLine({ text }: { text: string }) {
  const nodes = useMemo(() => parseInline(text), [text]);
  return <InlineNodes nodes={nodes} />;
}

function BlockView({ block }: { block: Block }): ReactNode {
  switch (block.type) {
    case 'code':
      return <CodeBlock code={block.text} />;
    case 'heading': {
      const Tag = (['h3', 'h4', 'h5'] as const)[block.level - 1];
      return (
        <Tag className={HEADING_CLASS[block.level]}>
          <InlineLine text={block.text} />
        </Tag>
      );
    }
    case 'quote':
      return (
        <blockquote className={styles.quote}>
          {block.lines.map((line, index) => (
            <div key={index} className={styles.line}>
              <InlineLine text={line} />
            </div>
          ))}
        </blockquote>
      );
    case 'line':
      return (
        <div className={styles.line}>
          <InlineLine text={block.text} />
        </div>
      );
  }
}

const NO_ATTACHMENTS: readonly MarkupAttachment[] = [];

export function MessageMarkup({
  text,
  allowLinks = true,
  allowEmbeds = true,
  emoteSizePx,
  attachments = NO_ATTACHMENTS,
  realmAddress = null,
  senderName,
  senderAvatar,
  onOpenInvite,
  onOpenMedia,
  className,
}: MessageMarkupProps) {
  const emoteSizeSetting = useSettingsStore((state) => state.settings.emoteSizePx);
  const thumbnails = useSettingsStore((state) => state.settings.enableImageThumbnailing);
  const forwarded = useMemo(() => parseForwarded(text), [text]);
  const blocks = useMemo(() => (forwarded ? [] : parseBlocks(text)), [text, forwarded]);
  // Only drawn codes are looked up: never those in code or inside an address.
  const codes = useMemo(() => (forwarded ? [] : drawnEmoteCodes(text)), [text, forwarded]);
  const embed = useMemo(() => (allowEmbeds && !forwarded ? firstEmbed(text) : null), [allowEmbeds, forwarded, text]);
  useMarkupCaches(codes, realmAddress, text.includes(':'));
  const openInViewer = useOpenMedia(realmAddress, senderName, senderAvatar);
  const settings: MarkupSettings = {
    allowLinks,
    realmAddress,
    attachments,
    emoteSizeOverride: emoteSizePx ?? null,
    emoteSizeSetting,
    thumbnails,
    onOpenInvite: onOpenInvite ?? null,
    onOpenMedia: onOpenMedia ?? openInViewer,
  };
  const replacesText = embedReplacesText(text, embed);
  // A lone address gives way to its preview only once the preview has drawn: while it loads,
  // and for good when it fails, the address stays as text.
  const preview = useLinkPreview(replacesText && embed?.kind === 'preview' ? embed.url : null);
  const hideText = replacesText && (embed?.kind !== 'preview' || Boolean(preview));
  return (
    <MarkupContext.Provider value={settings}>
      <div className={className ? `${styles.markup} ${className}` : styles.markup}>
        {forwarded ? (
          <ForwardedMediaView item={forwarded} />
        ) : (
          !hideText && blocks.map((block, index) => <BlockView key={index} block={block} />)
        )}
        {embed && <LinkEmbed embed={embed} senderName={senderName} senderAvatar={senderAvatar ?? null} />}
      </div>
    </MarkupContext.Provider>
  );
}
