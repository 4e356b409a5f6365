// Joining and leaving a voice channel, in the order the realm and the media server expect:
// permission, guards, leave the old channel, microphone, voice:join, its answer, the media
// room. Everything outside (socket, microphone, media room, dialogs) comes in as `VoiceJoinDeps`,
// so the order and the give-up rules are tested with fakes.
import type { AckResult } from '../../../realtime';
import { useVoiceStore, type VoiceUser } from '../../../stores/voiceStore';

export const TEXTS = {
  noPermission: 'You do not have permission to join this voice channel.',
  noRealm: 'Not connected to server.',
  socketDown: 'Not connected to server. Please wait and try again.',
  failed: 'Failed to join voice. Please try again.',
  noConnectPermission: 'You do not have permission to connect to this voice channel.',
  mediaUnavailable: 'LiveKit media is unavailable for this voice channel.',
  noMicrophoneNotice: 'Joined without a microphone. Configure an input device to talk.',
} as const;

export const PERMISSION_REFUSAL = 'missing permission: connect_to_voice';
export const JOIN_GIVE_UP_MS = 12_000;

/** Microphone errors that mean "no usable device", as opposed to a failure worth retrying. */
const NO_DEVICE_ERRORS = new Set(['NotAllowedError', 'NotFoundError', 'NotReadableError', 'OverconstrainedError', 'ConstraintNotSatisfiedError', 'SecurityError']);

export function isNoMicrophoneError(error: unknown): boolean {
  const name = typeof error === 'object' && error !== null && 'name' in error ? (error as { name: unknown }).name : undefined;
  return typeof name !== 'string' || name === '' || name === 'Error' || NO_DEVICE_ERRORS.has(name);
}

export interface OpenedMicrophone {
  /** The track to publish (processed, or the raw device track when processing is off). */
  track: MediaStreamTrack;
  stream: MediaStream;
  /** Changes the noise gate's threshold while talking (dB). */
  setThreshold?(db: number): void;
  release(): void;
}

export interface VoiceJoinDeps {
  mayConnect(channelId: string): boolean;
  /** The realm voice goes to: the shown realm (central users) or the session's realm. */
  realm(): { serverUrl: string; serverName: string | null } | null;
  socketConnected(serverUrl: string): boolean;
  channelName(channelId: string): string | null;
  leaveTheater(): void;
  openMicrophone(): Promise<OpenedMicrophone>;
  emitJoin(serverUrl: string, channelId: string, flags: { muted: boolean; deafened: boolean }): Promise<AckResult>;
  emitLeave(serverUrl: string, channelId: string): void;
  emitLiveState(serverUrl: string, channelId: string, live: boolean): void;
  /** Joins the media room; false when media is unavailable. */
  joinMedia(request: { serverUrl: string; channelId: string; microphone: OpenedMicrophone | null; muted: boolean }): Promise<boolean>;
  leaveMedia(): Promise<void> | void;
  openDialog(id: 'VoicePermissionDialog' | 'NoMicrophoneDialog', channelId: string): void;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

interface Attempt {
  channelId: string;
  serverUrl: string;
  abandoned: boolean;
  timer: unknown;
  microphone: OpenedMicrophone | null;
}

let attempt: Attempt | null = null;
let microphone: OpenedMicrophone | null = null;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const voiceUsers = (value: unknown): VoiceUser[] =>
  Array.isArray(value) ? value.filter((user): user is VoiceUser => isRecord(user) && (typeof user.id === 'string' || typeof user.id === 'number')) : [];
const idList = (value: unknown): string[] => (Array.isArray(value) ? value.filter((id) => typeof id === 'string' || typeof id === 'number').map(String) : []);

/** Whether the published microphone must be silent now. */
export function microphoneShouldBeMuted(state: { selfMuted: boolean; selfDeafened: boolean; pushToTalkPressed: boolean }, pushToTalk: boolean): boolean {
  return state.selfMuted || state.selfDeafened || (pushToTalk && !state.pushToTalkPressed);
}

function releaseMicrophone(): void {
  microphone?.release();
  microphone = null;
  useVoiceStore.getState().setLocalStream(null);
}

function finishAttempt(current: Attempt, deps: VoiceJoinDeps): void {
  deps.clearTimer(current.timer);
  if (attempt === current) attempt = null;
}

/** Ends a join that did not make it; the realm is told when it had already been asked. */
function failAttempt(current: Attempt, deps: VoiceJoinDeps, error: string | null): void {
  finishAttempt(current, deps);
  if (current.microphone === microphone) releaseMicrophone();
  else current.microphone?.release();
  const voice = useVoiceStore.getState();
  if (voice.pendingChannelId === current.channelId || voice.activeChannelId === current.channelId) voice.endSession(error);
  else voice.setError(error);
}

export async function joinVoice(channelId: string, options: { allowNoMicrophone?: boolean; pushToTalk: boolean }, deps: VoiceJoinDeps): Promise<void> {
  const voice = useVoiceStore.getState();
  if (!deps.mayConnect(channelId)) {
    voice.setError(TEXTS.noPermission);
    return;
  }
  if (voice.activeChannelId === channelId || voice.pendingChannelId === channelId || attempt?.channelId === channelId) return;
  if (voice.activeChannelId || voice.pendingChannelId || attempt) await leaveVoice(deps);
  deps.leaveTheater();

  const realm = deps.realm();
  if (!realm) return useVoiceStore.getState().setError(TEXTS.noRealm);
  if (!deps.socketConnected(realm.serverUrl)) return useVoiceStore.getState().setError(TEXTS.socketDown);

  const current: Attempt = { channelId, serverUrl: realm.serverUrl, abandoned: false, timer: null, microphone: null };
  attempt = current;
  useVoiceStore.getState().beginJoin({ channelId, serverUrl: realm.serverUrl, channelName: deps.channelName(channelId), serverName: realm.serverName });
  current.timer = deps.setTimer(() => {
    // The realm or the media server never answered: stop waiting. A late answer is refused below.
    if (useVoiceStore.getState().pendingChannelId !== channelId || attempt !== current) return;
    current.abandoned = true;
    failAttempt(current, deps, TEXTS.failed);
  }, JOIN_GIVE_UP_MS);

  if (options.allowNoMicrophone) {
    useVoiceStore.getState().setSelfState({ selfMuted: true });
    useVoiceStore.getState().setNotice(TEXTS.noMicrophoneNotice);
  } else {
    try {
      current.microphone = await deps.openMicrophone();
    } catch (error) {
      const noDevice = isNoMicrophoneError(error);
      failAttempt(current, deps, noDevice ? null : TEXTS.failed);
      if (noDevice) deps.openDialog('NoMicrophoneDialog', channelId);
      return;
    }
    if (current.abandoned || attempt !== current) {
      current.microphone.release();
      return;
    }
    microphone = current.microphone;
    useVoiceStore.getState().setLocalStream(current.microphone.stream);
  }

  const self = useVoiceStore.getState();
  const result = await deps.emitJoin(realm.serverUrl, channelId, { muted: self.selfMuted, deafened: self.selfDeafened });
  const answer = result.ok && isRecord(result.answer) ? result.answer : null;
  if (current.abandoned || attempt !== current) {
    // Given up (or replaced by another join) before the realm answered: a late yes must not
    // leave a member behind that nobody hears. Take it back.
    if (answer?.ok === true) deps.emitLeave(realm.serverUrl, channelId);
    return;
  }
  if (!answer || answer.ok !== true) {
    const error = answer && typeof answer.error === 'string' && answer.error !== '' ? answer.error : null;
    if (error && error.toLowerCase() === PERMISSION_REFUSAL) {
      failAttempt(current, deps, TEXTS.noConnectPermission);
      deps.openDialog('VoicePermissionDialog', channelId);
    } else failAttempt(current, deps, error ?? TEXTS.failed);
    return;
  }

  const state = useVoiceStore.getState();
  const joined = await deps.joinMedia({
    serverUrl: realm.serverUrl,
    channelId,
    microphone: current.microphone,
    muted: microphoneShouldBeMuted(state, options.pushToTalk),
  });
  if (current.abandoned || attempt !== current) {
    if (joined) await deps.leaveMedia();
    deps.emitLeave(realm.serverUrl, channelId);
    return;
  }
  if (!joined) {
    deps.emitLeave(realm.serverUrl, channelId);
    failAttempt(current, deps, TEXTS.mediaUnavailable);
    return;
  }
  finishAttempt(current, deps);
  const you = isRecord(answer.you) && (typeof answer.you.id === 'string' || typeof answer.you.id === 'number') ? (answer.you as VoiceUser) : null;
  useVoiceStore.getState().applySession({
    channelId: typeof answer.channelId === 'string' || typeof answer.channelId === 'number' ? String(answer.channelId) : channelId,
    users: voiceUsers(answer.users),
    you,
    startedAt: typeof answer.startedAt === 'number' && Number.isFinite(answer.startedAt) ? answer.startedAt : null,
    liveUserIds: idList(answer.liveUserIds),
  });
}

/** Leaves the voice channel (or the join in flight) and resets the session. */
export async function leaveVoice(deps: VoiceJoinDeps): Promise<void> {
  const voice = useVoiceStore.getState();
  const channelId = voice.activeChannelId ?? voice.pendingChannelId ?? attempt?.channelId ?? null;
  const serverUrl = voice.voiceServerUrl ?? attempt?.serverUrl ?? null;
  if (attempt) {
    attempt.abandoned = true;
    deps.clearTimer(attempt.timer);
    attempt.microphone?.release();
    attempt = null;
  }
  if (channelId && serverUrl) {
    deps.emitLiveState(serverUrl, channelId, false);
    deps.emitLeave(serverUrl, channelId);
  }
  await deps.leaveMedia();
  releaseMicrophone();
  useVoiceStore.getState().endSession(null);
}

/** The microphone of the session, for mute and push-to-talk. */
export function sessionMicrophone(): OpenedMicrophone | null {
  return microphone;
}

/** Drops the media side after the realm ended the session by itself (kick, failure, disconnect). */
export async function releaseAfterRealmEnd(deps: Pick<VoiceJoinDeps, 'leaveMedia' | 'clearTimer'>): Promise<void> {
  if (attempt) {
    attempt.abandoned = true;
    deps.clearTimer(attempt.timer);
    attempt.microphone?.release();
    attempt = null;
  }
  await deps.leaveMedia();
  releaseMicrophone();
}
