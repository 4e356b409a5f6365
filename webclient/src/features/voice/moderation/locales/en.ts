const en = {
  volume: 'User Volume',
  volumePercent: '{{percent}}%',
  blocked: 'Blocked',
  volumeUnavailable: 'Volume unavailable for blocked users',
  moderation: 'Voice moderation',
  serverMute: 'Server Mute',
  serverUnmute: 'Server Unmute',
  serverDeafen: 'Server Deafen',
  serverUndeafen: 'Server Undeafen',
  moveToVoice: 'Move To Voice',
  moveTo: 'Move to {{channel}}',
  disconnect: 'Disconnect from Voice',
  leave: 'Leave Voice',
};

export type VoiceModerationTexts = typeof en;
export default en;
