const en = {
  routeLabel: 'the invite page',
  eyebrow: "You've been invited to join",
  loading: 'Looking up your invite…',
  accept: 'Accept invite',
  joining: 'Joining…',
  joined: 'You joined {{name}}. Taking you there…',
  openRealm: 'Open {{name}}',
  opening: 'Taking you to {{name}}…',
  signInFirst: 'Sign in with your Wrenhold account to accept this invite.',
  goHome: 'Go to Wrenhold',
  invalid: 'Invalid invite code',
  expired: 'Invite expired or used up',
  loadFailed: 'Failed to load invite',
  acceptFailed: 'Failed to accept invite',
  uses: '{{count}} members joined with this invite',
};

export default en;
export type InvitesTexts = typeof en;
