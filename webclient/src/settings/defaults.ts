// The user settings object and its defaults. Persisted whole under `wrenhold.settings`.

export const LANGUAGES = ['en', 'es'] as const;
export const MOTION_INTENSITIES = ['snappy', 'middle', 'lively'] as const;
export const VIEWER_QUALITIES = ['auto', 'high', 'medium', 'low'] as const;
export const DESKTOP_CAPTURE_MODES = ['auto', 'monitor-dxgi', 'window-wgc'] as const;
export const NATIVE_PROFILES = ['high', 'main', 'baseline', 'constrained-baseline'] as const;
export const VIDEO_ENCODERS = ['nvh264enc', 'amfh264enc', 'mfh264enc'] as const;

export type Language = (typeof LANGUAGES)[number];
export type MotionIntensity = (typeof MOTION_INTENSITIES)[number];
export type ViewerQuality = (typeof VIEWER_QUALITIES)[number];
export type DesktopCaptureMode = (typeof DESKTOP_CAPTURE_MODES)[number];
export type NativeProfile = (typeof NATIVE_PROFILES)[number];
export type VideoEncoder = (typeof VIDEO_ENCODERS)[number];
export type TimeFormat = '12' | '24';

export const SOUND_SWITCHES_ON = [
  'soundMessageInChannel', 'soundMessageInServer', 'soundMessageMention', 'soundMessageEveryone',
  'soundDMIncomingCall', 'soundDMOutgoingCall', 'soundDMMessageInCurrent', 'soundDMMessageFromOther',
  'soundVoiceDeafen', 'soundVoiceUndeafen', 'soundVoiceMute', 'soundVoiceUnmute',
  'soundVoicePTTActivate', 'soundVoicePTTDeactivate', 'soundVoiceUserJoined', 'soundVoiceUserLeft',
  'soundVoiceUserMoved', 'soundScreenshareGoLive', 'soundScreenshareUserJoin', 'soundScreenshareUserLeft',
  'soundScreenshareEnded', 'soundScreenshareStopped', 'soundRTCFailed', 'soundRTCReconnecting',
] as const;

export const SOUND_SWITCHES_OFF = [
  'soundUIButtonClick', 'soundHourlyBeep', 'soundAmbience', 'soundChannelCreated', 'soundCategoryCreated',
  'soundUploadingAttachment', 'soundTyping', 'soundSendMessage', 'soundChannelDeleted',
  'soundCategoryDeleted', 'soundDeletingMessage', 'soundEditingMessage',
] as const;

export type SoundSwitchKey = (typeof SOUND_SWITCHES_ON)[number] | (typeof SOUND_SWITCHES_OFF)[number];

export interface BaseSettings {
  // Appearance
  playGifAvatars: boolean;
  showAvatarBackground: boolean;
  enableImageThumbnailing: boolean;
  emoteSizePx: number;
  theme: string;
  motionIntensity: MotionIntensity;
  heavyAnimationsEnabled: boolean;
  language: Language;
  timeFormat: TimeFormat;
  forceMobileViewOnDesktop: boolean;
  // Voice
  voiceInputDeviceId: string | null;
  voiceInputMode: string;
  voiceOutputDeviceId: string | null;
  voiceCallE2EEEnabled: boolean;
  reconnectToRealtimeChannels: boolean;
  voiceUserVolumes: Record<string, number>;
  voiceMuted: boolean;
  voiceDeafened: boolean;
  noiseGateEnabled: boolean;
  noiseGateThreshold: number;
  rnnoiseEnabled: boolean;
  // Screen share
  screenshareFps: number;
  screenshareResolution: number;
  screenshareAudio: boolean;
  screenshareDegradationPreference: string;
  screenshareQualityPreset: string;
  screenshareCodecPreference: string;
  screenShareViewerQuality: ViewerQuality;
  screenShareSimulcastEnabled: boolean;
  screenShareHardwareEncoding: boolean;
  screenShareEncoderBackend: string;
  screenShareDesktopCaptureMode: DesktopCaptureMode;
  screenShareNativeWhipEnabled: boolean;
  screenShareNativeProfile: NativeProfile;
  screenShareGpuId: string | null;
  screenShareVideoEncoder: VideoEncoder | null;
  screenShareNativeWhipSimulcastEnabled: boolean;
  screenshareWizardCompletedAt: number | null;
  // Notifications
  notificationsEnabled: boolean;
  soundVolumes: Record<string, number>;
  // Overlay
  obsOverlayEnabled: boolean;
  obsOverlayPort: number;
  obsOverlayShowNames: boolean;
  obsOverlayAvatarSize: number;
  obsOverlayGrayscaleWhenSilent: boolean;
  obsOverlayHideWhenSilent: boolean;
  obsOverlaySquareIcons: boolean;
  // Streamer mode
  streamerMode: boolean;
  streamerModeAutoDetect: boolean;
  streamerModeHidePI: boolean;
  streamerModeDisableSounds: boolean;
  // Desktop
  openOnStartup: boolean;
  minimizeToTray: boolean;
  openLinksInApp: boolean;
  gameActivityEnabled: boolean;
  devBuilds: boolean;
  updateChannel: string;
  voiceDebugConsoleEnabled: boolean;
  // Debug
  debugServerStates: boolean;
  debugCallingStates: boolean;
  debugTheaterStates: boolean;
  debugUIHoverInspector: boolean;
  debugGameActivity: boolean;
  // Wren Lab experiments
  wrenLabTextPreview: boolean;
  wrenLabFullProfileButton: boolean;
}

export type Settings = BaseSettings & Record<SoundSwitchKey, boolean>;

const soundSwitchDefaults = Object.fromEntries([
  ...SOUND_SWITCHES_ON.map((key) => [key, true] as const),
  ...SOUND_SWITCHES_OFF.map((key) => [key, false] as const),
]) as Record<SoundSwitchKey, boolean>;

export const DEFAULT_THEME_ID = 'dark-wren';
export const DEFAULT_UPDATE_CHANNEL = 'latest';

export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  playGifAvatars: true,
  showAvatarBackground: true,
  enableImageThumbnailing: false,
  emoteSizePx: 128,
  theme: DEFAULT_THEME_ID,
  motionIntensity: 'middle',
  heavyAnimationsEnabled: false,
  language: 'en',
  timeFormat: '12',
  forceMobileViewOnDesktop: false,

  voiceInputDeviceId: null,
  voiceInputMode: 'voice_activity',
  voiceOutputDeviceId: null,
  voiceCallE2EEEnabled: false,
  reconnectToRealtimeChannels: true,
  voiceUserVolumes: {},
  voiceMuted: false,
  voiceDeafened: false,
  noiseGateEnabled: true,
  noiseGateThreshold: -40,
  rnnoiseEnabled: true,

  screenshareFps: 60,
  screenshareResolution: 720,
  screenshareAudio: true,
  screenshareDegradationPreference: 'maintain-framerate',
  screenshareQualityPreset: 'efficiency',
  screenshareCodecPreference: 'h264',
  screenShareViewerQuality: 'auto',
  screenShareSimulcastEnabled: true,
  screenShareHardwareEncoding: true,
  screenShareEncoderBackend: 'auto',
  screenShareDesktopCaptureMode: 'auto',
  screenShareNativeWhipEnabled: true,
  screenShareNativeProfile: 'high',
  screenShareGpuId: null,
  screenShareVideoEncoder: null,
  screenShareNativeWhipSimulcastEnabled: false,
  screenshareWizardCompletedAt: null,

  notificationsEnabled: true,
  ...soundSwitchDefaults,
  soundVolumes: {},

  obsOverlayEnabled: false,
  obsOverlayPort: 42069,
  obsOverlayShowNames: true,
  obsOverlayAvatarSize: 64,
  obsOverlayGrayscaleWhenSilent: false,
  obsOverlayHideWhenSilent: false,
  obsOverlaySquareIcons: true,

  streamerMode: false,
  streamerModeAutoDetect: false,
  streamerModeHidePI: false,
  streamerModeDisableSounds: false,

  openOnStartup: false,
  minimizeToTray: false,
  openLinksInApp: false,
  gameActivityEnabled: false,
  devBuilds: false,
  updateChannel: DEFAULT_UPDATE_CHANNEL,
  voiceDebugConsoleEnabled: false,

  debugServerStates: false,
  debugCallingStates: false,
  debugTheaterStates: false,
  debugUIHoverInspector: false,
  debugGameActivity: false,

  wrenLabTextPreview: false,
  wrenLabFullProfileButton: false,
});

export const DEFAULT_USER_VOLUME_PERCENT = 50;
export const MAX_USER_VOLUME_PERCENT = 300;
