// One run of unformatted text: emote codes drawn as expressions or emoji, placeholders as
// attachments, the rest as text with its links. Everything goes through React's escaping.
import { Fragment } from 'react';
import { resolveCode, type Drawn } from './emoteResolution';
import { peekManifest } from './manifestCache';
import { AttachmentView } from './AttachmentView';
import { splitLinks } from './links';
import { useMarkupSettings } from './markupContext';
import { MarkupLink } from './MarkupLink';
import { holdsOtherContent, tokenizeText } from './textTokens';
import styles from './Markup.module.css';
import { mayLoad } from './GuardedMedia';

/** Emotes next to other words are drawn at this size. */
export const EMOTE_IN_TEXT_PX = 48;

const pageOrigin = () => (typeof window !== 'undefined' && /^https?:$/.test(window.location.protocol) ? window.location.origin : null);

function PlainText({ text }: { text: string }) {
  const { allowLinks } = useMarkupSettings();
  if (!allowLinks) return <>{text}</>;
  return (
    <>
      {splitLinks(text).map((piece, index) =>
        piece.type === 'text' ? (
          <Fragment key={index}>{piece.text}</Fragment>
        ) : piece.type === 'hidden' ? (
          <span key={index} className={styles.hiddenCharacters}>
            {piece.text}
          </span>
        ) : (
          <MarkupLink key={index} url={piece.url} label={piece.label} />
        ),
      )}
    </>
  );
}

function DrawnCode({ drawn, raw, size }: { drawn: Drawn; raw: string; size: number }) {
  // An expression image the page may not load (a manifest or an older-form code naming the user's own network) stays text.
  if ((drawn.kind === 'emote' || drawn.kind === 'sticker') && !mayLoad(drawn.url)) return <PlainText text={raw} />;
  if (drawn.kind === 'emote') return <img className={styles.emote} src={drawn.url} alt={raw} title={drawn.name} width={size} height={size} style={{ width: size, height: size }} />;
  if (drawn.kind === 'sticker') return <img className={styles.sticker} src={drawn.url} alt={raw} title={drawn.name} />;
  if (drawn.kind === 'emoji') {
    return (
      <span className={styles.emoji} role="img" aria-label={drawn.name} title={raw}>
        {drawn.emoji}
      </span>
    );
  }
  return <PlainText text={raw} />;
}

export function TextRun({ text }: { text: string }) {
  const settings = useMarkupSettings();
  const tokens = tokenizeText(text);
  const size = settings.emoteSizeOverride ?? (holdsOtherContent(tokens) ? EMOTE_IN_TEXT_PX : settings.emoteSizeSetting);
  const origin = pageOrigin();
  return (
    <>
      {tokens.map((token, index) => {
        if (token.type === 'text') return <PlainText key={index} text={token.text} />;
        if (token.type === 'placeholder') {
          // A placeholder of an attachment that does not exist is dropped.
          return settings.attachments[token.index - 1] ? <AttachmentView key={index} attachments={settings.attachments} index={token.index - 1} /> : null;
        }
        const drawn = resolveCode(token.code, settings.realmAddress, peekManifest, origin);
        return <DrawnCode key={index} drawn={drawn} raw={token.code.raw} size={size} />;
      })}
    </>
  );
}
