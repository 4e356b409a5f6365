export { VoicePermissionDialog as default } from './VoiceDialogs';
