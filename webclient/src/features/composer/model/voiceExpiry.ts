const MINUTE_MS = 60_000;
const DAY_MS = 24 * 60 * MINUTE_MS;

/** Automatic deletion choices of a voice message; the last one keeps it. */
export const VOICE_EXPIRY_CHOICES = [
  { id: 'minutes30', ms: 30 * MINUTE_MS },
  { id: 'days3', ms: 3 * DAY_MS },
  { id: 'days7', ms: 7 * DAY_MS },
  { id: 'days14', ms: 14 * DAY_MS },
  { id: 'days30', ms: 30 * DAY_MS },
  { id: 'never', ms: null },
] as const;

export type VoiceExpiryChoice = (typeof VOICE_EXPIRY_CHOICES)[number]['id'];
export const DEFAULT_VOICE_EXPIRY: VoiceExpiryChoice = 'never';

/** The message's voice_expires_at in milliseconds, or null when it is kept. */
export function voiceExpiresAt(choice: VoiceExpiryChoice, nowMs: number): number | null {
  const entry = VOICE_EXPIRY_CHOICES.find((candidate) => candidate.id === choice);
  return entry && entry.ms !== null ? nowMs + entry.ms : null;
}

export const VOICE_MESSAGE_FILE_NAME = 'voice-message.webm';
export const VOICE_MESSAGE_MIME = 'audio/webm';
