import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { uploadChatAttachment } from '../../api/endpoints/messages';
import { invokeInteraction, sendMessage, socketRegistry, type SenderProfile } from '../../realtime';
import { useAuthStore, type AuthUser } from '../../stores/authStore';
import type { MessageAttachment } from '../../stores/messageStore';
import { useComposerStore } from './composerStore';
import { readInvokeAnswer, type BotCommand, type InvokeErrorText } from './model/slashCommand';
import { uploadErrorText } from './model/uploadError';
import { VOICE_MESSAGE_FILE_NAME, VOICE_MESSAGE_MIME } from './model/voiceExpiry';
import { useReplyTarget } from './replyTarget';

export type ComposerDialog =
  | { kind: 'schedule'; content: string }
  | { kind: 'nsfw'; content: string; scheduledAt: number | null }
  | { kind: 'consent'; command: BotCommand; options: Record<string, unknown>; botName: string; scopes: string[] };

export interface SendTarget {
  serverUrl: string;
  channelId: string;
  threadId: string | null;
  composerKey: string;
}

export function senderProfile(user: AuthUser | null): SenderProfile {
  const realmId = user?.serverUserId ?? (user?.accountType === 'local' ? user.id : null);
  return {
    userId: realmId == null ? null : String(realmId),
    username: user?.username ?? '',
    avatar: user?.avatar ?? null,
    displayName: user?.displayName ?? null,
    verified: user?.verified === true,
    isOwner: user?.isOwner === true,
  };
}

/**
 * The composer's outgoing side: sending (now or scheduled), invoking commands and their
 * consent, voice messages. `notice` is the last thing the user should read about it.
 */
export function useSendFlow(target: SendTarget) {
  const { t } = useTranslation();
  const [dialog, setDialog] = useState<ComposerDialog | null>(null);
  const [notice, setNotice] = useState<string | null>(null);

  const commandErrorText = (message: InvokeErrorText) =>
    message.key === 'botOffline'
      ? t('composer.commandErrors.botOffline', { name: message.name })
      : message.key === 'failed'
        ? (message.error ?? t('composer.commandErrors.failed'))
        : t(`composer.commandErrors.${message.key}`);

  /** Sends now or at `scheduledAt`; false (text kept) when a scheduled message has no connection to go over. */
  const send = (content: string, attachments: MessageAttachment[], extra: { nsfwTags?: string[]; scheduledAt?: number | null; voiceExpiresAt?: number | null } = {}) => {
    // A scheduled message has no optimistic copy to retry from, so it is only let go over a live connection.
    if (extra.scheduledAt != null && !socketRegistry().get(target.serverUrl)?.connected) {
      setNotice(t('composer.notConnected'));
      return false;
    }
    const replyTo = useReplyTarget.getState().targets[target.composerKey] ?? null;
    sendMessage(
      {
        channelId: target.channelId,
        threadId: target.threadId,
        content,
        attachments,
        replyToId: replyTo?.status ? null : ((replyTo?.id as string | undefined) ?? null),
        nsfwTags: extra.nsfwTags ?? [],
        scheduledAt: extra.scheduledAt ?? null,
        voiceExpiresAt: extra.voiceExpiresAt ?? null,
      },
      senderProfile(useAuthStore.getState().user),
    );
    if (replyTo) useReplyTarget.getState().setReplyTarget(target.composerKey, null);
    useComposerStore.getState().markSent(target.channelId, Date.now());
    setNotice(null);
    return true;
  };

  /** Runs a command; its text comes back into the composer when it fails and nothing new was typed. */
  const invoke = async (command: BotCommand, options: Record<string, unknown>, typed: string) => {
    setNotice(null);
    const ack = await invokeInteraction(
      { botId: command.botId, command: command.name, channelId: target.channelId, threadId: target.threadId, options },
      target.serverUrl,
    );
    const outcome = readInvokeAnswer(command, ack.ok ? ack.answer : { status: 'error', error: ack.error });
    if (outcome.kind === 'ok') return;
    if (outcome.kind === 'consent') {
      setDialog({ kind: 'consent', command, options, botName: outcome.botName, scopes: outcome.scopes });
      return;
    }
    setNotice(commandErrorText(outcome.message));
    const drafts = useComposerStore.getState();
    if (!drafts.drafts[target.composerKey]) drafts.setDraft(target.composerKey, typed);
  };

  const sendVoice = async (recording: Blob, voiceExpiresAt: number | null): Promise<string | null> => {
    const form = new FormData();
    form.append('channelId', target.channelId);
    form.append('file', new File([recording], VOICE_MESSAGE_FILE_NAME, { type: recording.type || VOICE_MESSAGE_MIME }));
    try {
      const answer = await uploadChatAttachment(form, { serverUrl: target.serverUrl });
      if (typeof answer.url !== 'string') return t('composer.uploadErrors.failed');
      const attachment: MessageAttachment = {
        url: answer.url,
        mime: typeof answer.mime === 'string' && answer.mime ? answer.mime : VOICE_MESSAGE_MIME,
        size: typeof answer.size === 'number' ? answer.size : recording.size,
      };
      send('', [attachment], { voiceExpiresAt });
      return null;
    } catch (thrown) {
      const failure = uploadErrorText(thrown);
      return failure.key === 'service' ? failure.error : t(`composer.uploadErrors.${failure.key}`);
    }
  };

  return { dialog, setDialog, notice, setNotice, send, invoke, sendVoice };
}
