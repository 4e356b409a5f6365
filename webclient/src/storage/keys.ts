// Every key this client keeps in web storage. Keys are fixed strings so that a new
// build reads what an older one wrote.

export const LOCAL_KEYS = {
  session: 'wrenhold_session',
  servers: 'wrenhold_servers',
  serverLayout: 'wrenhold_server_layout',
  serverFolders: 'wrenhold_server_folders',
  activeServer: 'wrenhold_active_server',
  lastChannels: 'wrenhold_last_channels',
  settings: 'wrenhold.settings',
  uiPreferences: 'wrenhold-ui-preferences',
  version: 'wrenhold-version',
  pinnedItems: 'wrenhold-pinned-items',
  blockedUsers: 'wrenhold-blocked-users',
  nicknames: 'wrenhold-nicknames',
  notes: 'wrenhold-notes',
  realtimeReconnect: 'wrenhold.realtimeReconnect.v1',
  customThemes: 'wrenhold.custom-themes',
  keybinds: 'wrenhold.keybinds.v1',
  theaterVideoVolumePct: 'wrenhold.theaterVideoVolumePct',
  theaterPipFrame: 'wrenhold.theaterPipFrame',
  notificationDmPreviews: 'wrenhold.notification-dm-previews.v1',
  deviceId: 'wrenhold.device-id',
  deviceName: 'wrenhold.device-name',
  deviceDmPrivateKey: 'wrenhold.device-dm-private-key',
  deviceNotificationPrivateKey: 'wrenhold.device-notification-private-key',
  processIdentifier: 'wrenhold:process-identifier',
  debugViewAs: 'wrenhold:debug-view-as',
  debugGameActivity: 'wrenhold:debug-game-activity',
  debugPresence: 'wrenhold:debug-presence',
  soundDebug: 'wrenhold:sound-debug',
  voiceDebugReset: 'wrenhold:voice-debug-reset',
  dismissedImportBanner: 'dismissedImportBanner',
} as const;

export const SESSION_KEYS = {
  softReloadBypassSplash: 'wrenhold.softReloadBypassSplash',
  softReloadOverlay: 'wrenhold.softReloadOverlay',
} as const;

export const dmConversationSecretKey = (conversationId: string, keyVersion: number | string): string =>
  `wrenhold.dm-conversation-secret.${conversationId}.${keyVersion}`;

export const manualActivityKey = (userId: string): string => `wrenhold:manual-activity:${userId}`;
export const autoActivityKey = (userId: string): string => `wrenhold:auto-activity:${userId}`;
export const centralPresenceKey = (userId: string): string => `wrenhold:central-presence:${userId}`;
export const socialProfileConfigKey = (userId: string): string => `wrenhold:social-profile-config:${userId}`;
/** A central account's device copy of its server list: one per account, so that another account never reads it. */
export const centralServerListKeys = (userId: string) => ({
  servers: `wrenhold_servers.${userId}`,
  serverLayout: `wrenhold_server_layout.${userId}`,
  serverFolders: `wrenhold_server_folders.${userId}`,
});
export const launchProofKey = (deviceId: string): string => `wrenhold.launch-proof.${deviceId}`;

export const DM_DATABASE_VERSION = 2;
export const dmDatabaseName = (userId: string): string => `wrenhold-dms-${userId}`;
