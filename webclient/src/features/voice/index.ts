import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';
import { VoiceRuntime } from './ui/VoiceRuntime';

export { VoiceBar } from './ui/VoiceBar';
export { VoiceChannelMembers } from './ui/VoiceChannelMembers';
export { VoiceChannelView } from './ui/VoiceChannelView';
export { joinVoiceChannel, leaveVoiceChannel } from './session/liveVoice';
export { voiceChannelDropHandlers } from './ui/memberActions';

export const voiceArea = defineFeatureArea({
  id: 'voice',
  texts: { en, es },
  modals: {
    VoicePermissionDialog: lazy(() => import('./ui/VoicePermissionDialog')),
    NoMicrophoneDialog: lazy(() => import('./ui/NoMicrophoneDialog')),
  },
  mounts: [VoiceRuntime],
  settingsPages: [{ id: 'voice', page: lazy(() => import('./settings/VoiceSettings').then((module) => ({ default: module.VoiceSettings }))) }],
});
