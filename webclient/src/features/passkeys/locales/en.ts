const en = {
  registrationRouteLabel: 'the passkey registration page',
  deviceApprovalRouteLabel: 'the device approval page',
  deviceProtectionRouteLabel: 'the device protection page',
  settings: {
    title: 'Passkeys and security keys',
    body: 'Sign in to Wrenhold Central without a code from your authenticator app.',
    centralOnly: 'Passkeys belong to Wrenhold Central accounts. Sign in with one to add a passkey.',
    none: 'No passkeys yet.',
    nameLabel: 'Name',
    defaultName: 'Security Key',
    add: 'Add passkey',
    adding: 'Waiting for your passkey…',
    added: 'Passkey added.',
    remove: 'Remove {{name}}',
    loadFailed: 'Your passkeys could not be loaded.',
  },
  errors: {
    openWindow: 'Failed to open the Wrenhold passkey window.',
    failed: 'Passkey registration failed.',
    timedOut: 'Passkey registration timed out. Start again if the passkey window is still open.',
    localFile: 'Passkeys and security keys cannot be registered from this local file page. Open Wrenhold in your browser to register one.',
    needsHttps: 'Passkeys require HTTPS, or localhost during development.',
    cancelled: 'Passkey registration was cancelled, timed out, or was not allowed by the authenticator.',
    missingInfo: 'This passkey registration link is missing required information.',
    popupBlocked: 'Allow pop-ups for Wrenhold to approve this device with a passkey.',
  },
  hosted: {
    registerTitle: 'Register a passkey',
    approvalTitle: 'Approve this device',
    protectionTitle: 'Protect this device',
    body: 'Use your passkey or security key to finish. This window closes by itself when you are done.',
    start: 'Continue with passkey',
    done: 'All done. You can close this window and return to Wrenhold.',
  },
};

export default en;
export type PasskeysTexts = typeof en;
