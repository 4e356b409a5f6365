const en = {
  servers: 'Servers',
  home: 'Home',
  addServer: 'Join a server',
  signOut: 'Sign out',
  settings: 'User settings',
  channels: 'Channels',
  uncategorized: 'Channels',
  noChannels: 'No channels you can see yet.',
  welcomeTitle: 'Welcome to #{{channel}}',
  welcomeBody: 'This is the start of the #{{channel}} channel on {{realm}}.',
  emptyRealm: 'Pick a channel on the left to start chatting.',
  centralHome: {
    title: 'Welcome back, {{name}}',
    body: 'Join a realm server with its address or an invite link. Your server list stays in sync on every device you sign in on.',
    urlLabel: 'Server address',
    join: 'Join',
    yourServers: 'Your servers',
    none: 'You have not joined any servers yet.',
  },
  ownerSetup: {
    message: 'This server has no owner yet. Enter the owner setup token printed by the server to become its owner.',
    label: 'Owner setup token',
    claim: 'Become owner',
    done: 'You are now the owner of this server.',
  },
  trust: {
    title: "This server's identity changed",
    body: '{{url}} now answers with a different identity than the one you approved. This happens when a server is reinstalled or moved, but it can also mean someone else took over its address. Your Wrenhold account is not shared with it until you decide.',
    approved: 'Approved identity',
    seen: 'Identity now',
    trust: 'Trust the new identity',
    leave: 'Leave this server',
    notNow: 'Not now',
  },
  listUnavailable: 'Your server list could not be decrypted. Changes are not synced until it can be read again.',
  listUnreachable: "Your server list could not be loaded from your account. This device's copy is shown, and changes are not synced until the list loads.",
  listSyncFailed: 'Your server list could not be saved to your account. It is kept on this device and sent again shortly.',
  changedBadge: 'Identity changed',
  blockedBadge: 'Needs the desktop app',
  status: {
    member: 'Member',
    owner: 'Owner',
  },
};

export default en;
export type WorkspaceTexts = typeof en;
