export { getSoundPlayer, playNotificationSound } from './notificationSound';
export { installSoundDebugGlobal } from './soundDebug';
export { SOUND_FILES, isSoundEventType, type SoundEventType } from './soundFiles';
