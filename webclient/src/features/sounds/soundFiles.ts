// Event type -> base name of its sound file. Each base name exists as .mp3 and .ogg.
export const SOUND_FILES = {
  'message-in-channel': 'New Message in Channel',
  'message-in-server': 'New Message',
  'message-mention': 'New Message',
  'message-everyone': 'New Message',
  'hourly-beep': 'New Message',
  'dm-incoming-call': 'Incoming Call',
  'dm-outgoing-call': 'Outgoing Call',
  'dm-message-current': 'New Message in current DM',
  'dm-message-other': 'New Message from a DM',
  'voice-deafen': 'Deafen',
  'voice-undeafen': 'Undeafen',
  'voice-mute': 'Mute',
  'voice-unmute': 'Unmute',
  'voice-ptt-activate': 'Push To Talk Activate',
  'ui-button-click': 'Push To Talk Activate',
  'uploading-attachment': 'Push To Talk Activate',
  typing: 'Push To Talk Activate',
  'editing-message': 'Push To Talk Activate',
  'voice-ptt-deactivate': 'Push To Talk Deactivate',
  'send-message': 'Push To Talk Deactivate',
  'voice-user-joined': 'User Joined',
  'screenshare-go-live': 'User Joined',
  'rtc-reconnecting': 'User Joined',
  'channel-created': 'User Joined',
  'category-created': 'User Joined',
  'voice-user-left': 'User Left',
  'screenshare-ended': 'User Left',
  'screenshare-stopped': 'User Left',
  'rtc-failed': 'User Left',
  'channel-deleted': 'User Left',
  'category-deleted': 'User Left',
  'deleting-message': 'User Left',
  'voice-user-moved': 'User Moved',
  'screenshare-user-join': 'Screenshare User Joined Stream',
  'screenshare-user-left': 'Screenshare User Left Stream',
  ambience: 'Ambience Setting Sounds',
} as const;

export type SoundEventType = keyof typeof SOUND_FILES;

export const SOUND_BASE_NAMES: readonly string[] = Array.from(new Set(Object.values(SOUND_FILES)));

export const isSoundEventType = (value: string): value is SoundEventType => value in SOUND_FILES;
