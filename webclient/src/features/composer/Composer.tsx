import { Paperclip, SendHorizontal } from 'lucide-react';
import { normaliseEmoteCodes } from '../markup';
import { useEffect, useId, useMemo, useRef, useState, type ClipboardEvent, type DragEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { emitTyping, createTypingNotifier } from '../../realtime';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useMemberStore } from '../../stores/memberStore';
import { findServer } from '../../stores/serverStore';
import { IconButton } from '../../ui';
import { useComposerPicker } from '../emotePicker';
import { hasChannelPermission, PERMISSIONS } from '../permissions';
import { loadBotCommands, useBotCommandStore, type EphemeralReply } from './botCommandStore';
import { CommandConsentDialog } from './CommandConsentDialog';
import { EphemeralReplies, ReplyBar, SuggestionPopup, UploadList } from './ComposerParts';
import { useComposerStore } from './composerStore';
import { useSlowModeLeft } from './useSlowModeLeft';
import { planSend } from './model/sendPlan';
import type { BotCommand } from './model/slashCommand';
import { applySuggestion, moveHighlight, suggestionsFor, type SuggestionList } from './model/suggestions';
import { NsfwCheckDialog } from './NsfwCheckDialog';
import { loadRealmExtras, useRealmExtras } from './realmExtras';
import { composerKey, useReplyTarget } from './replyTarget';
import { ScheduleDialog } from './ScheduleDialog';
import { usePendingCaret } from './usePendingCaret';
import { useSendFlow } from './useSendFlow';
import { useUploads } from './useUploads';
import { VoiceRecorder } from './VoiceRecorder';
import styles from './Composer.module.css';

export interface ComposerProps {
  serverUrl: string;
  channelId: string;
  /** Set when the composer answers in a thread. */
  threadId?: string | null;
  /** The text field's accessible name and placeholder, e.g. "Message #general". */
  label: string;
}

const NO_COMMANDS: BotCommand[] = [];
const NO_REPLIES: EphemeralReply[] = [];

/**
 * Where the user writes, attaches and sends. Each channel or thread gets a composer of its own,
 * so uploads and open dialogs never follow the user into another one; typed text is kept.
 */
export function Composer(props: ComposerProps) {
  return <ComposerBody key={`${props.serverUrl} ${composerKey(props.channelId, props.threadId)}`} {...props} />;
}

function ComposerBody({ serverUrl, channelId, threadId = null, label }: ComposerProps) {
  const { t } = useTranslation();
  const key = composerKey(channelId, threadId);
  const listId = useId();
  const field = useRef<HTMLTextAreaElement>(null);
  const root = useRef<HTMLDivElement>(null);
  const user = useAuthStore((state) => state.user);
  const serverInfo = useAuthStore((state) => state.serverInfo);
  const channel = useChannelStore((state) => state.channels.find((candidate) => candidate.id === String(channelId)) ?? null);
  const members = useMemberStore((state) => state.members);
  const commands = useBotCommandStore((state) => (state.commandsServerUrl === serverUrl ? state.commands : NO_COMMANDS));
  const channelReplies = useBotCommandStore((state) => state.ephemeralByChannel[String(channelId)] ?? NO_REPLIES);
  // A command run in a thread is answered there, not under the channel's own composer.
  const replies = channelReplies.filter((reply) => reply.threadId === (threadId == null ? null : String(threadId)));
  const extras = useRealmExtras((state) => state.byServer[serverUrl]);
  const replyTarget = useReplyTarget((state) => state.targets[key] ?? null);
  const text = useComposerStore((state) => state.drafts[key] ?? '');
  const { uploads, add, remove, clear } = useUploads(serverUrl, String(channelId));
  const flow = useSendFlow({ serverUrl, channelId: String(channelId), threadId: threadId == null ? null : String(threadId), composerKey: key });
  const [caret, setCaret] = useState(0);
  const [highlight, setHighlight] = useState(0);
  const [closedFor, setClosedFor] = useState<string | null>(null);
  const typing = useMemo(() => createTypingNotifier((on) => void emitTyping(channelId, on, serverUrl)), [channelId, serverUrl]);

  const placeCaret = usePendingCaret(field);
  useEffect(() => () => typing.stop(), [typing]);
  useEffect(() => {
    void loadBotCommands(serverUrl);
    void loadRealmExtras(serverUrl);
  }, [serverUrl]);

  const rights = channel ? { effective_permissions: channel.effective_permissions } : null;
  const can = (bit: bigint) => hasChannelPermission(user, rights, bit);
  const sendBit = threadId == null ? PERMISSIONS.SEND_MESSAGES : channel?.type === 'forum' ? PERMISSIONS.SEND_MESSAGES_IN_POSTS : PERMISSIONS.SEND_MESSAGES_IN_THREADS;
  const canSend = can(sendBit);
  const canAttach = canSend && can(PERMISSIONS.ATTACH_FILES);
  const canRecord = canAttach && can(PERMISSIONS.SEND_VOICE_MESSAGES);
  // The picker offers what the send-time normalisation keeps, from the same rights.
  const externalRights = { emotes: can(PERMISSIONS.USE_EXTERNAL_EMOTES), stickers: can(PERMISSIONS.USE_EXTERNAL_STICKERS) };
  const slowLeft = useSlowModeLeft(Number(channel?.slowmode ?? 0), can(PERMISSIONS.BYPASS_SLOWMODE), String(channelId));

  const mentionAlias = (findServer(serverUrl)?.info?.mentionAlias ?? serverInfo?.mentionAlias) as string | undefined;
  const suggestions: SuggestionList | null =
    closedFor === `${text}@${caret}`
      ? null
      : suggestionsFor(text, caret, {
          commands,
          mentionAlias,
          roles: extras?.roles ?? [],
          members: members.flatMap((member) => (typeof member.username === 'string' ? [{ username: member.username }] : [])),
          realmEmotes: extras?.emotes ?? [],
          // Standard emoji join these lists together with the emoji picker.
          standardEmoji: [],
          texts: { schedule: t('composer.mentionSchedule'), everyone: t('composer.mentionEveryone') },
        });
  const active = suggestions ? Math.min(highlight, suggestions.items.length - 1) : 0;

  const setText = (next: string, nextCaret = next.length) => {
    useComposerStore.getState().setDraft(key, next);
    setCaret(nextCaret);
    setHighlight(0);
    typing.changed(next);
  };

  const choose = (index: number) => {
    if (!suggestions) return;
    const applied = applySuggestion(text, caret, suggestions, suggestions.items[index]);
    setText(applied.text, applied.caret);
    placeCaret(applied.caret);
  };

  const insertAtCaret = (inserted: string) => {
    const start = field.current?.selectionStart ?? text.length;
    const next = text.slice(0, start) + inserted + text.slice(field.current?.selectionEnd ?? start);
    setText(next, start + inserted.length);
    placeCaret(start + inserted.length);
  };
  const picker = useComposerPicker({ root, field, isChannelComposer: threadId == null, realmUrl: serverUrl, rights: externalRights, insert: insertAtCaret });

  const readyUploads = uploads.filter((upload) => upload.status === 'ready');
  const finishSend = (ok: boolean) => {
    if (!ok) return;
    setText('');
    typing.stop();
    clear();
    field.current?.focus();
  };

  const submit = () => {
    if (!canSend || slowLeft > 0) return;
    const plan = planSend({
      text,
      commands,
      readyAttachments: readyUploads.length,
      uploading: uploads.some((upload) => upload.status === 'uploading'),
      failedUploads: uploads.some((upload) => upload.status === 'failed'),
      maySchedule: can(PERMISSIONS.SCHEDULE_MESSAGES),
      normalizeEmotes: (typed) =>
        normaliseEmoteCodes(typed, {
          realmOrigin: serverUrl,
          canUseExternalEmotes: externalRights.emotes,
          canUseExternalStickers: externalRights.stickers,
        }),
    });
    switch (plan.kind) {
      case 'invoke': {
        const typed = text;
        setText('');
        typing.stop();
        void flow.invoke(plan.command, plan.options, typed);
        return;
      }
      case 'schedule':
        flow.setDialog({ kind: 'schedule', content: plan.content });
        return;
      case 'nsfwCheck':
        flow.setDialog({ kind: 'nsfw', content: plan.content, scheduledAt: null });
        return;
      case 'send':
        finishSend(flow.send(plan.content, []));
        return;
      case 'nothing':
        if (plan.reason === 'scheduleRefused') flow.setNotice(t('composer.scheduleRefused'));
        if (plan.reason === 'failedUpload') flow.setNotice(t('composer.holdFailedUpload'));
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (suggestions) {
      const count = suggestions.items.length;
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        setHighlight(moveHighlight(active, event.key === 'ArrowDown' ? 1 : -1, count));
        return;
      }
      if ((event.key === 'Enter' && !event.shiftKey) || event.key === 'Tab') {
        event.preventDefault();
        choose(active);
        return;
      }
      if (event.key === 'Escape') {
        event.preventDefault();
        setClosedFor(`${text}@${caret}`);
        return;
      }
    }
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      submit();
    }
  };

  const addFiles = (files: FileList | null | undefined) => {
    if (!canAttach || !files || files.length === 0) return false;
    add(Array.from(files));
    return true;
  };
  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    if (event.clipboardData.files.length > 0 && addFiles(event.clipboardData.files)) event.preventDefault();
  };
  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    if (event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    addFiles(event.dataTransfer.files);
  };

  const dialog = flow.dialog;
  const closeDialog = () => {
    flow.setDialog(null);
    field.current?.focus();
  };

  if (!canSend) {
    return (
      <div className={styles.composer}>
        <p className={styles.readOnly} role="note">
          {t('composer.readOnly')}
        </p>
      </div>
    );
  }

  return (
    <div ref={root} data-composer="" className={styles.composer} onDragOver={(event) => canAttach && event.preventDefault()} onDrop={onDrop}>
      <EphemeralReplies replies={replies} onDismiss={(id) => useBotCommandStore.getState().dismissEphemeral(String(channelId), id)} />
      {replyTarget && <ReplyBar target={replyTarget} onCancel={() => useReplyTarget.getState().setReplyTarget(key, null)} />}
      <UploadList uploads={uploads} onRemove={remove} />
      {picker.picker}
      {suggestions && <SuggestionPopup id={listId} list={suggestions} highlighted={active} onChoose={choose} />}
      <div className={styles.row}>
        {canAttach && <AttachButton label={t('composer.attach')} onFiles={addFiles} />}
        {picker.button}
        <textarea
          ref={field}
          className={styles.field}
          aria-label={label}
          placeholder={label}
          rows={1}
          value={text}
          aria-autocomplete="list"
          aria-controls={suggestions ? listId : undefined}
          aria-activedescendant={suggestions ? `${listId}-${active}` : undefined}
          onChange={(event) => setText(event.target.value, event.target.selectionStart)}
          onSelect={(event) => setCaret(event.currentTarget.selectionStart)}
          onKeyDown={onKeyDown}
          onPaste={onPaste}
        />
        {canRecord && <VoiceRecorder onSend={flow.sendVoice} />}
        <IconButton label={t('composer.send')} icon={<SendHorizontal size={18} />} variant="primary" disabled={slowLeft > 0} onClick={submit} />
      </div>
      {slowLeft > 0 && (
        <p className={styles.hint} role="status">
          {t('composer.slowMode', { seconds: slowLeft })}
        </p>
      )}
      {flow.notice && (
        <p className={styles.inlineError} role="alert">
          {flow.notice}
        </p>
      )}
      {dialog?.kind === 'schedule' && (
        <ScheduleDialog
          scope="channel"
          onCancel={closeDialog}
          onSchedule={(scheduledAt) => {
            if (readyUploads.length > 0) flow.setDialog({ kind: 'nsfw', content: dialog.content, scheduledAt });
            else {
              closeDialog();
              finishSend(flow.send(dialog.content, [], { scheduledAt }));
            }
          }}
        />
      )}
      {dialog?.kind === 'nsfw' && (
        <NsfwCheckDialog
          names={readyUploads.map((upload) => upload.name)}
          onCancel={closeDialog}
          onSend={(nsfwTags) => {
            closeDialog();
            finishSend(flow.send(dialog.content, readyUploads.flatMap((upload) => (upload.attachment ? [upload.attachment] : [])), { nsfwTags, scheduledAt: dialog.scheduledAt }));
          }}
        />
      )}
      {dialog?.kind === 'consent' && (
        <CommandConsentDialog
          botId={dialog.command.botId}
          botName={dialog.botName}
          scopes={dialog.scopes}
          onClose={closeDialog}
          onAllowed={() => void flow.invoke(dialog.command, dialog.options, '')}
        />
      )}
    </div>
  );
}

function AttachButton({ label, onFiles }: { label: string; onFiles: (files: FileList | null) => boolean }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <IconButton label={label} icon={<Paperclip size={18} />} onClick={() => input.current?.click()} />
      <input
        ref={input}
        type="file"
        multiple
        hidden
        tabIndex={-1}
        onChange={(event) => {
          onFiles(event.target.files);
          event.target.value = '';
        }}
      />
    </>
  );
}
