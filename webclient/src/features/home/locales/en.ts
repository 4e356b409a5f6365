const en = {
  eyebrow: 'Welcome to Wrenhold',
  title: 'Your communities, your servers.',
  subtitle: 'Chat, voice and screen sharing on realms you run yourself. Pick how you want to get in.',
  central: {
    title: 'Wrenhold Central account',
    body: 'One account for every realm you join, with your server list, direct messages and notifications kept in sync.',
    signIn: 'Sign in',
    register: 'Create account',
  },
  realm: {
    title: 'Connect to a realm server',
    body: 'Use a local account on a single self-hosted realm. Enter the address your community shared with you.',
    label: 'Realm server URL',
    placeholder: 'http://localhost:3000',
    connect: 'Connect',
    invalid: 'Enter a full address, such as http://localhost:3000.',
  },
  features: {
    selfHosted: 'Self-hosted realms',
    voice: 'Voice, video and screen share',
    private: 'Encrypted direct messages',
  },
  or: 'or',
  footer: 'Wrenhold {{version}}',
  languageLabel: 'Language',
  entryUnavailable: 'Sign-in could not start. Reload the page and try again.',
};

export default en;
export type HomeTexts = typeof en;
