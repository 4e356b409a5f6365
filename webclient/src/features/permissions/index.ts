// What the rest of the client may use of the permission rules: the bit table, the
// check, overwrite editing and the role preview. Everything takes plain inputs.
export {
  ALL_PERMISSIONS,
  PERMISSIONS,
  PERMISSION_GROUP_TITLES,
  PERMISSION_TABLE,
  type PermissionGroup,
  type PermissionInfo,
  type PermissionName,
} from './permissionBits';
export { bitIndexes, hasPermission, toPermissionSet, toWireNumber, withBits, withoutBits } from './permissionSet';
export {
  hasChannelPermission,
  isRealmOwner,
  ownerOrHas,
  permissionsFor,
  type PermissionChannel,
  type PermissionSubject,
} from './memberChecks';
export {
  bitState,
  findOverwrite,
  nextBitState,
  normalizeOverwrites,
  overwritesForRequest,
  parseOverwrites,
  sameOverwrites,
  setOverwriteBit,
  type BitState,
  type Overwrite,
  type OverwriteTargetType,
} from './overwrites';
export { SYNC_NOW_NOTICE, setChannelPrivate, syncWithCategory, viewAccessLockMessage, type PrivacyRole } from './privateChannel';
export {
  previewChannelPermissions,
  previewRoleChannels,
  type PreviewChannel,
  type PreviewRole,
  type RolePreview,
  type RolePreviewInput,
} from './viewAsRole';
export { useCan, useOwnerOrCan } from './useCan';
