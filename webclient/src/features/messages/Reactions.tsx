import { useTranslation } from 'react-i18next';
import { emitMessageReact } from '../../realtime';
import type { ChatMessage } from '../../stores/messageStore';
import styles from './Messages.module.css';

/** The reaction chips under a message; pressing one adds or takes back the user's reaction. */
export function Reactions({ serverUrl, message, canReact }: { serverUrl: string; message: ChatMessage; canReact: boolean }) {
  const { t } = useTranslation();
  const reactions = (message.reactions ?? []).filter((reaction) => reaction.count > 0);
  if (reactions.length === 0) return null;
  return (
    <div className={styles.reactions}>
      {reactions.map((reaction) => (
        <button
          key={reaction.emoji}
          type="button"
          className={styles.chip}
          aria-pressed={reaction.reacted === true}
          aria-label={t('messages.reactionChip', { emoji: reaction.emoji, amount: String(reaction.count) })}
          // Taking one's own reaction back needs no right.
          disabled={!canReact && reaction.reacted !== true}
          onClick={() => emitMessageReact(message.id, reaction.emoji, serverUrl)}
        >
          <span aria-hidden="true">{reaction.emoji}</span>
          <span aria-hidden="true">{reaction.count}</span>
        </button>
      ))}
    </div>
  );
}
