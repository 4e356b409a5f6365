import { memo, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { dismissFailedMessage, emitMessageEdit, retryMessage } from '../../realtime';
import type { ChatMessage } from '../../stores/messageStore';
import { classNames } from '../../ui';
import { composerKey, useReplyTarget } from '../composer';
import { MessageMarkup } from '../markup';
import { openThread, startThreadFromMessage, useThreadOfMessage } from '../threads';
import { Attachments, taggedAttachments } from './Attachments';
import { formatFullTime, formatTime, resolveRealmUrl } from './display';
import { EditBox } from './EditBox';
import { MessageActions, type ActionChoice } from './MessageActions';
import type { MessageRights } from './messageRights';
import styles from './Messages.module.css';
import { Reactions } from './Reactions';

export interface MessageItemProps {
  serverUrl: string;
  channelId: string;
  threadId: string | null;
  message: ChatMessage;
  /** Continues the previous message's group: no avatar or name line. */
  grouped: boolean;
  /** The answered message when it is loaded. */
  replied: ChatMessage | null;
  rights: MessageRights;
  pinned: boolean;
  nowMs: number;
  onDelete: (message: ChatMessage) => void;
  onTogglePin: (message: ChatMessage, pinned: boolean) => void;
}

const text = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);
export const authorName = (m: Pick<ChatMessage, 'username'> & Record<string, unknown>) => text(m.display_name) ?? text(m.username) ?? '?';

function Avatar({ serverUrl, message }: { serverUrl: string; message: ChatMessage }) {
  const url = resolveRealmUrl(serverUrl, text(message.avatar));
  if (url) return <img className={styles.avatar} src={url} alt="" />;
  return (
    <span className={styles.avatar} aria-hidden="true">
      {authorName(message).slice(0, 1).toUpperCase()}
    </span>
  );
}

function ReplyQuote({ message, replied }: { message: ChatMessage; replied: ChatMessage | null }) {
  const { t } = useTranslation();
  if (message.reply_to == null) return null;
  const quoted = replied ?? (typeof message.reply_to === 'object' ? (message.reply_to as ChatMessage) : null);
  const firstLine = quoted ? String(quoted.content ?? '').split('\n')[0] : t('messages.replyMissing');
  return (
    <div className={styles.quote}>
      {quoted && <strong>{t('messages.replyTo', { name: authorName(quoted) })}:</strong>}
      <span className={styles.quoteText}>{firstLine}</span>
    </div>
  );
}

function ForwardLine({ message }: { message: ChatMessage }) {
  const { t } = useTranslation();
  const origin = [text(message.forward_from_user), text(message.forward_from_channel) && `#${String(message.forward_from_channel)}`].filter(Boolean).join(' · ');
  if (message.forward_from_user == null && message.forward_from_channel == null) return null;
  return (
    <div className={styles.forward}>
      {t('messages.forwarded')}
      {origin && ` ${t('messages.forwardedFrom', { origin })}`}
    </div>
  );
}

function SendState({ message }: { message: ChatMessage }) {
  const { t } = useTranslation();
  const nonce = message.client_nonce;
  if (message.status === 'sending') return <div className={styles.status}>{t('messages.sending')}</div>;
  if (message.status !== 'failed' || !nonce) return null;
  return (
    <div className={styles.status} data-failed="true">
      <span>{t('messages.failed')}</span>
      <button type="button" className={styles.statusButton} onClick={() => retryMessage(nonce)}>
        {t('messages.retry')}
      </button>
      <button type="button" className={styles.statusButton} onClick={() => dismissFailedMessage(nonce)}>
        {t('messages.dismiss')}
      </button>
    </div>
  );
}

/** One message of the list, with its actions. */
export const MessageItem = memo(function MessageItem(props: MessageItemProps) {
  const { serverUrl, channelId, threadId, message, grouped, replied, rights, pinned, nowMs } = props;
  const { t, i18n } = useTranslation();
  const [editing, setEditing] = useState(false);
  const startedThread = useThreadOfMessage(channelId, message.id);
  const name = authorName(message);
  const avatar = resolveRealmUrl(serverUrl, text(message.avatar));
  const attachments = useMemo(() => taggedAttachments(message), [message]);
  const time = <time dateTime={new Date(message.created_at * 1000).toISOString()} title={formatFullTime(message.created_at, i18n.language)}>{formatTime(message.created_at, i18n.language)}</time>;

  if (message.message_type === 'system') {
    return (
      <article className={styles.system} aria-label={name}>
        <span>{message.content}</span> <span className={styles.time}>{time}</span>
      </article>
    );
  }

  const confirmed = message.status === undefined;
  const own = rights.me !== null && message.user_id != null && String(message.user_id) === rights.me;
  const choice: ActionChoice = {
    reply: confirmed && rights.reply,
    react: confirmed && rights.react,
    edit: confirmed && own && !editing,
    delete: confirmed && (own || rights.manage),
    pin: confirmed && !threadId && rights.pin,
    pinned,
    thread: confirmed && rights.thread,
  };
  const edited = Number(message.edited) === 1;

  return (
    <article className={classNames(styles.message, grouped && styles.grouped)} data-status={message.status} tabIndex={-1}>
      {grouped ? <span className={styles.gutterTime}>{time}</span> : <Avatar serverUrl={serverUrl} message={message} />}
      <div className={styles.body}>
        <ReplyQuote message={message} replied={replied} />
        <ForwardLine message={message} />
        {grouped ? (
          <span className="visually-hidden">{name}</span>
        ) : (
          <div className={styles.header}>
            <span className={styles.author}>{name}</span>
            {message.is_bot ? <span className={styles.badge}>{t('messages.bot')}</span> : null}
            <span className={styles.time}>{time}</span>
          </div>
        )}
        {editing ? (
          <EditBox
            initial={message.content}
            onCancel={() => setEditing(false)}
            onSave={(content) => {
              emitMessageEdit(message.id, content, serverUrl);
              setEditing(false);
            }}
          />
        ) : (
          message.content && (
            <div className={styles.content}>
              <MessageMarkup
                text={message.content}
                allowLinks
                allowEmbeds={message.embeds_enabled !== 0 && message.embeds_enabled !== false}
                realmAddress={serverUrl}
                attachments={attachments}
                senderName={name}
                senderAvatar={avatar}
              />
              {edited && <span className={styles.editedMark}>{t('messages.edited')}</span>}
            </div>
          )
        )}
        <Attachments serverUrl={serverUrl} message={message} nowMs={nowMs} senderName={name} senderAvatar={avatar} />
        {startedThread && !threadId && (
          <button type="button" className={styles.threadLink} onClick={() => openThread(serverUrl, startedThread)}>
            {t('messages.openThread', { name: String(startedThread.name ?? '') })}
          </button>
        )}
        <Reactions serverUrl={serverUrl} message={message} canReact={rights.react} />
        <SendState message={message} />
      </div>
      <MessageActions
        serverUrl={serverUrl}
        message={message}
        choice={choice}
        handlers={{
          onReply: () => useReplyTarget.getState().setReplyTarget(composerKey(channelId, threadId), message),
          onEdit: () => setEditing(true),
          onDelete: () => props.onDelete(message),
          onTogglePin: () => props.onTogglePin(message, !pinned),
          onThread: () => startThreadFromMessage(serverUrl, message),
        }}
      />
    </article>
  );
});
