// The version this build reports until the desktop shell tells its own.
export const BUILT_IN_CLIENT_VERSION = '1.8.1';
