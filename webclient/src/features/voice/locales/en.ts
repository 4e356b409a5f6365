import moderation from '../moderation/locales/en';
const en = {
  members: 'In {{channel}}',
  join: 'Join voice',
  leave: 'Leave voice',
  mute: 'Mute',
  unmute: 'Unmute',
  deafen: 'Deafen',
  undeafen: 'Undeafen',
  cameraOn: 'Turn camera on',
  cameraOff: 'Turn camera off',
  speaking: 'Speaking',
  marks: {
    muted: 'Muted',
    deafened: 'Deafened',
    serverMuted: 'Muted by a moderator',
    serverDeafened: 'Deafened by a moderator',
  },
  status: {
    'No media server': 'No media server',
    Connected: 'Voice connected',
    Connecting: 'Connecting',
    Reconnecting: 'Reconnecting',
    Disconnected: 'Disconnected',
  },
  privacy: 'Transport encrypted, routed through the media server; not end-to-end encrypted.',
  bar: 'Voice connection',
  noVideo: 'Nobody has a camera on.',
  channelIntro: 'Talk with the others in {{channel}}.',
  inChannel: 'You are in this voice channel.',
  permission: {
    title: 'No permission to connect',
    body: 'You do not have permission to connect to this voice channel. Ask a moderator for the Connect to Voice permission.',
  },
  noMicrophone: {
    title: 'No microphone available',
    body: 'The microphone could not be opened. Check the browser permission and the input device in the Voice settings, or join without a microphone and only listen.',
    joinWithout: 'Join without microphone',
  },
  close: 'Close',
  latency: '{{rtt}} ms (average {{mean}} ms)',
  watchShare: "Watch {{name}}'s screen",
  stopWatching: 'Stop watching',
  moderation,
};

export default en;
