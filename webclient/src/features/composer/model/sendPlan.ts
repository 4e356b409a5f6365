import { takeScheduleMarker } from './scheduleMarker';
import { commandOptions, findCommand, parseSlashText, type BotCommand } from './slashCommand';

export interface SendState {
  /** The composer's text as typed. */
  text: string;
  commands: readonly BotCommand[];
  /** Ready uploads; running or failed ones are counted apart. */
  readyAttachments: number;
  uploading: boolean;
  /** Some upload failed and is still listed: its message must not go without it. */
  failedUploads: boolean;
  /** A realm channel needs SCHEDULE_MESSAGES to schedule; direct messages need no right. */
  maySchedule: boolean;
  /** Rewrites emote codes into their stored form once the text is trimmed. */
  normalizeEmotes?: (text: string) => string;
}

export type SendPlan =
  | { kind: 'invoke'; command: BotCommand; options: Record<string, unknown> }
  | { kind: 'schedule'; content: string }
  | { kind: 'nsfwCheck'; content: string }
  | { kind: 'send'; content: string }
  | { kind: 'nothing'; reason: 'empty' | 'uploading' | 'failedUpload' | 'scheduleRefused' };

/**
 * What pressing Enter does, in the composer's order: a known slash command is invoked instead
 * of sent; "@schedule" opens the schedule dialog; nothing goes while uploads run or when there
 * is nothing to send; attachments pass the content check first.
 */
export function planSend(state: SendState): SendPlan {
  const trimmed = state.text.trim();
  const text = state.normalizeEmotes ? state.normalizeEmotes(trimmed) : trimmed;
  const attachments = state.readyAttachments > 0 || state.uploading || state.failedUploads;
  if (!attachments) {
    const slash = parseSlashText(text);
    const command = slash ? findCommand(state.commands, slash.name) : null;
    if (slash && command) return { kind: 'invoke', command, options: commandOptions(command, slash.argument) };
  }
  const marker = takeScheduleMarker(text);
  if (state.uploading) return { kind: 'nothing', reason: 'uploading' };
  if (state.failedUploads) return { kind: 'nothing', reason: 'failedUpload' };
  if (marker.marked) {
    if (!marker.text && state.readyAttachments === 0) return { kind: 'nothing', reason: 'empty' };
    if (!state.maySchedule) return { kind: 'nothing', reason: 'scheduleRefused' };
    return { kind: 'schedule', content: marker.text };
  }
  if (!text && state.readyAttachments === 0) return { kind: 'nothing', reason: 'empty' };
  if (state.readyAttachments > 0) return { kind: 'nsfwCheck', content: text };
  return { kind: 'send', content: text };
}
