export { NoMicrophoneDialog as default } from './VoiceDialogs';
