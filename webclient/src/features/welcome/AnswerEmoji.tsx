import { MessageMarkup } from '../markup';

export const ANSWER_EMOTE_PX = 24;

/** An answer's emoji: a character as it is, an emote code as the realm's emote at 24 pixels. */
export function AnswerEmoji({ emoji, serverUrl, className }: { emoji: string | null; serverUrl: string; className?: string }) {
  if (!emoji) return null;
  if (!emoji.includes(':')) return <span className={className} aria-hidden="true">{emoji}</span>;
  return (
    <span className={className} aria-hidden="true">
      <MessageMarkup text={emoji} emoteSizePx={ANSWER_EMOTE_PX} realmAddress={serverUrl} />
    </span>
  );
}
