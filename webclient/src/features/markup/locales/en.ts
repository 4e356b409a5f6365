const en = {
  copy: 'Copy',
  copied: 'Copied!',
  spoiler: 'Spoiler',
  forwardedFrom: '↗ Forwarded from {{name}}',
  unknownRealm: 'Unknown',
  time: {
    today: 'Today at {{time}}',
    yesterday: 'Yesterday at {{time}}',
  },
  invite: {
    site: 'Wrenhold Invite',
    title: 'Join server invite',
    open: 'Open invite',
  },
  twitch: {
    site: 'Twitch',
    blocked: 'Live Twitch embeds are blocked in the desktop app by Twitch CSP. Open in browser.',
    open: 'Open Twitch stream',
  },
  iwara: {
    resolving: 'Resolving media...',
    failed: 'This video could not be embedded here because of browser restrictions.',
    open: 'Open on Iwara',
  },
  kick: {
    streamer: 'Streamer',
    watch: '{{name}} - Watch on Kick',
  },
  document: {
    open: 'Open document',
  },
  preview: {
    website: 'Website',
  },
  cover: {
    label: 'Sensitive attachment',
    reveal: 'Show',
    spoiler: 'Spoiler',
    lewd: 'Lewd',
    blood: 'Blood',
    gore: 'Gore',
  },
  voice: {
    play: 'Play',
    pause: 'Pause',
    seek: 'Position',
    speed: 'Playback speed',
    volume: 'Volume',
    mute: 'Mute',
    unmute: 'Unmute',
  },
  attachment: {
    forward: 'Forward',
    forwardNamed: 'Forward {{name}}',
    voiceMessage: 'Voice message',
  },
  viewer: {
    label: 'Media viewer',
    previous: 'Previous',
    next: 'Next',
    close: 'Close',
    download: 'Download',
    open: 'Open in browser',
    forward: 'Forward',
    position: '{{at}} of {{count}}',
  },
  forward: {
    title: 'Forward Media',
    search: 'Search channels or DMs...',
    targets: 'Channels',
    send: 'Send',
    to: 'Forward to #{{name}}',
    none: 'No channels match.',
    done: 'Forwarded',
    close: 'Close',
  },
};

export type MarkupTexts = typeof en;
export default en;
