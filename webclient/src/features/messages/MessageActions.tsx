import { MessageSquareReply, MessagesSquare, Pencil, Pin, PinOff, SmilePlus, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { emitMessageReact } from '../../realtime';
import type { ChatMessage } from '../../stores/messageStore';
import { IconButton } from '../../ui';
import styles from './Messages.module.css';

export const QUICK_REACTIONS = ['👍', '❤️', '😂', '🎉', '😮', '😢'] as const;

/** Which actions a message offers; each is left out when the user may not use it. */
export interface ActionChoice {
  reply: boolean;
  react: boolean;
  edit: boolean;
  delete: boolean;
  pin: boolean;
  pinned: boolean;
  thread: boolean;
}

export interface ActionHandlers {
  onReply: () => void;
  onEdit: () => void;
  onDelete: () => void;
  onTogglePin: () => void;
  onThread: () => void;
}

const ICON = 16;

/** The bar over a message, shown while the pointer is on it or the focus inside it. */
export function MessageActions({ serverUrl, message, choice, handlers }: { serverUrl: string; message: ChatMessage; choice: ActionChoice; handlers: ActionHandlers }) {
  const { t } = useTranslation();
  const [picking, setPicking] = useState(false);
  if (!Object.entries(choice).some(([name, on]) => name !== 'pinned' && on)) return null;
  const react = (emoji: string) => {
    emitMessageReact(message.id, emoji, serverUrl);
    setPicking(false);
  };
  return (
    <div className={styles.actions} role="toolbar" aria-label={t('messages.actions.label')}>
      {choice.reply && <IconButton size="small" label={t('messages.actions.reply')} icon={<MessageSquareReply size={ICON} />} onClick={handlers.onReply} />}
      {choice.react && (
        <IconButton
          size="small"
          label={t('messages.actions.react')}
          icon={<SmilePlus size={ICON} />}
          aria-expanded={picking}
          onClick={() => setPicking((open) => !open)}
        />
      )}
      {choice.edit && <IconButton size="small" label={t('messages.actions.edit')} icon={<Pencil size={ICON} />} onClick={handlers.onEdit} />}
      {choice.pin && (
        <IconButton
          size="small"
          label={choice.pinned ? t('messages.actions.unpin') : t('messages.actions.pin')}
          icon={choice.pinned ? <PinOff size={ICON} /> : <Pin size={ICON} />}
          onClick={handlers.onTogglePin}
        />
      )}
      {choice.thread && <IconButton size="small" label={t('messages.actions.thread')} icon={<MessagesSquare size={ICON} />} onClick={handlers.onThread} />}
      {choice.delete && <IconButton size="small" variant="danger" label={t('messages.actions.delete')} icon={<Trash2 size={ICON} />} onClick={handlers.onDelete} />}
      {picking && (
        <div
          className={styles.quick}
          role="group"
          aria-label={t('messages.actions.quickReactions')}
          onKeyDown={(event) => {
            if (event.key === 'Escape') {
              event.stopPropagation();
              setPicking(false);
            }
          }}
        >
          {QUICK_REACTIONS.map((emoji) => (
            <button key={emoji} type="button" onClick={() => react(emoji)}>
              {emoji}
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
