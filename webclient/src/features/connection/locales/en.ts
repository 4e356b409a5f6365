const en = {
  reconnecting: 'Reconnecting...',
  disconnected: 'Disconnected',
  restartingCountdown: 'Realm is restarting... Reconnecting in {{seconds}}s',
  restartingWaiting: 'Realm is restarting... Waiting for Realm to start...',
  barLabel: 'Connection',
  promptVoice: 'You were disconnected from the voice channel {{channel}}.',
  promptTheater: 'You were disconnected from the theater {{channel}}.',
  promptLabel: 'Reconnect prompt',
  reconnect: 'Reconnect',
  dismiss: 'Dismiss',
};

export default en;
export type ConnectionTexts = typeof en;
