import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useBotStore, type BotDmConversation, type BotDmMessage } from '../../stores/botStore';
import { Button, Dialog, TextField } from '../../ui';
import type { ModalControls } from '../featureArea';
import { MessageMarkup } from '../markup';
import { BotAvatar } from './BotAvatar';
import { loadBotDmConversations, openBotConversation, sendBotDmReply } from './botDms';
import styles from './BotDms.module.css';

export interface BotDmsPanelProps {
  serverUrl: string;
}

const NO_MESSAGES: BotDmMessage[] = [];
const nameOf = (entry: BotDmConversation) => entry.displayName || entry.username;

/** "Bot DMs": the user's conversations with the realm's bots beside the chosen one's messages. */
export default function BotDmsPanel({ serverUrl, onClose }: BotDmsPanelProps & ModalControls) {
  const { t } = useTranslation();
  const conversations = useBotStore((state) => (state.dmsServerUrl === serverUrl ? state.conversations : []));
  const activeId = useBotStore((state) => state.activeBotDmId);
  const [loadFailed, setLoadFailed] = useState(false);

  useEffect(() => {
    useBotStore.getState().setBotDmsOpen(true);
    void loadBotDmConversations(serverUrl).then((ok) => setLoadFailed(!ok));
    return () => useBotStore.getState().setBotDmsOpen(false);
  }, [serverUrl]);

  const active = conversations.find((entry) => entry.botId === activeId) ?? null;
  return (
    <Dialog open size="wide" title={t('bots.dms.title')} onClose={onClose} actions={<Button onClick={onClose}>{t('bots.dms.close')}</Button>}>
      {loadFailed && <p role="alert" className={styles.error}>{t('bots.dms.loadFailed')}</p>}
      <div className={styles.layout}>
        <ul className={styles.conversations} aria-label={t('bots.dms.conversations')}>
          {conversations.length === 0 && !loadFailed && <li className={styles.muted}>{t('bots.dms.empty')}</li>}
          {conversations.map((entry) => (
            <li key={entry.botId}>
              <button
                type="button"
                className={styles.conversation}
                aria-current={entry.botId === activeId ? 'true' : undefined}
                onClick={() => void openBotConversation(entry.botId)}
              >
                <BotAvatar small serverUrl={serverUrl} avatar={entry.avatar} name={nameOf(entry)} />
                <span className={styles.conversationName}>{nameOf(entry)}</span>
                {entry.unread > 0 && (
                  <span className={styles.count}>
                    <span aria-hidden="true">{entry.unread}</span>
                    <span className="visually-hidden">{t('bots.dms.unread', { count: entry.unread })}</span>
                  </span>
                )}
              </button>
            </li>
          ))}
        </ul>
        {active ? <Conversation key={active.botId} serverUrl={serverUrl} bot={active} /> : <p className={styles.muted}>{t('bots.dms.choose')}</p>}
      </div>
    </Dialog>
  );
}

function Conversation({ serverUrl, bot }: { serverUrl: string; bot: BotDmConversation }) {
  const { t } = useTranslation();
  const messages = useBotStore((state) => state.messagesByBot[bot.botId] ?? NO_MESSAGES);
  const [draft, setDraft] = useState('');
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const list = useRef<HTMLOListElement>(null);
  const field = useRef<HTMLInputElement>(null);
  const name = nameOf(bot);

  // Choosing a conversation is choosing whom to write to.
  useEffect(() => field.current?.focus(), []);

  useEffect(() => {
    const element = list.current;
    if (element) element.scrollTop = element.scrollHeight;
  }, [messages.length]);

  const send = async () => {
    const content = draft.trim();
    if (!content || sending) return;
    setSending(true);
    setError(null);
    const outcome = await sendBotDmReply(serverUrl, bot.botId, content);
    setSending(false);
    if (outcome.ok) setDraft('');
    else setError(outcome.error ?? t('bots.dms.replyFailed'));
  };

  return (
    <section className={styles.thread} aria-label={t('bots.dms.messages', { name })}>
      <ol ref={list} className={styles.messages}>
        {messages.map((message) => {
          const mine = message.sender === 'user';
          const author = mine ? t('bots.dms.you') : name;
          return (
            <li key={message.id} className={styles.message}>
              <BotAvatar small serverUrl={serverUrl} avatar={mine ? null : bot.avatar} name={author} />
              <div className={styles.messageBody}>
                <span className={styles.author}>
                  {author}
                  <time className={styles.time} dateTime={new Date(message.created_at * 1000).toISOString()}>
                    {new Date(message.created_at * 1000).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })}
                  </time>
                </span>
                <MessageMarkup text={message.content} realmAddress={serverUrl} senderName={author} />
              </div>
            </li>
          );
        })}
      </ol>
      <form
        className={styles.replyForm}
        onSubmit={(event) => {
          event.preventDefault();
          void send();
        }}
      >
        <TextField ref={field} label={t('bots.dms.replyLabel', { name })} hideLabel placeholder={t('bots.dms.replyLabel', { name })} value={draft} maxLength={2000} onChange={(event) => setDraft(event.target.value)} />
        <Button type="submit" variant="primary" disabled={sending || draft.trim() === ''}>
          {t('bots.dms.send')}
        </Button>
      </form>
      {error && <p role="alert" className={styles.error}>{error}</p>}
    </section>
  );
}
