/** Realm permission bits; bit n is 2^n. Kept as bigint because the set is wider than 32 bits. */
export const PERMISSION_BITS = {
  VIEW_CHANNELS: 0,
  READ_CHAT_HISTORY: 1,
  SEND_MESSAGES: 2,
  SEND_MESSAGES_IN_THREADS: 3,
  SEND_MESSAGES_IN_POSTS: 4,
  SEND_VOICE_MESSAGES: 5,
  CREATE_PUBLIC_THREADS: 6,
  CREATE_POST_IN_FORUMS: 7,
  EMBED_LINKS: 8,
  ATTACH_FILES: 9,
  ADD_REACTIONS: 10,
  SCREENSHARE: 11,
  CAMERA: 12,
  CONNECT_TO_VOICE: 13,
  USE_VOICE_ACTIVITY: 14,
  USE_PUSH_TO_TALK: 15,
  SEND_AUTO_TTS: 16,
  CHANGE_SELF_NICKNAME: 17,
  BYPASS_SLOWMODE: 18,
  MANAGE_MESSAGES: 19,
  PIN_MESSAGES: 20,
  TIMEOUT_USER: 21,
  MOVE_VOICE_MEMBERS: 22,
  SERVER_DEAFEN_MEMBERS: 23,
  SERVER_MUTE_MEMBERS: 24,
  ACCEPT_OR_REJECT_MEMBER_APPLICATION: 25,
  CREATE_EVENTS: 26,
  CREATE_POLLS: 27,
  CREATE_PRIVATE_THREADS: 28,
  KICK_MEMBER: 29,
  MENTION_EVERYONE: 30,
  MANAGE_NICKNAMES: 31,
  MANAGE_POSTS: 32,
  MANAGE_EVENTS: 33,
  MANAGE_CUSTOM_EMOTES: 34,
  MANAGE_CUSTOM_STICKERS: 35,
  VIEW_AUDIT_LOG: 36,
  BAN_MEMBER: 37,
  TOGGLE_LOCAL_REGISTERING: 38,
  MANAGE_WEBHOOKS: 39,
  MANAGE_CHANNELS: 40,
  MANAGE_ROLES: 41,
  CREATE_INVITE: 42,
  ADMINISTRATOR: 43,
  USE_EXTERNAL_EMOTES: 44,
  USE_EXTERNAL_STICKERS: 45,
  SCHEDULE_MESSAGES: 46,
  PLAY_IN_THEATER: 47,
  MANAGE_BOTS: 48,
} as const;

export type PermissionName = keyof typeof PERMISSION_BITS;

export const flag = (name: PermissionName): bigint => 1n << BigInt(PERMISSION_BITS[name]);

export const ALL_PERMISSIONS: bigint = (1n << 49n) - 1n;

export function flags(...names: PermissionName[]): bigint {
  return names.reduce((set, name) => set | flag(name), 0n);
}

/** A set with ADMINISTRATOR passes every check; an empty set passes none. */
export function hasPermission(set: bigint, name: PermissionName): boolean {
  if (set === 0n) return false;
  if (set & flag('ADMINISTRATOR')) return true;
  return (set & flag(name)) !== 0n;
}

/** Bit sets travel as JSON numbers; 49 bits fit a double exactly. */
export const toNumber = (set: bigint): number => Number(set & ALL_PERMISSIONS);
export const fromNumber = (value: number | bigint | null | undefined): bigint =>
  value === null || value === undefined ? 0n : BigInt(value) & ALL_PERMISSIONS;

export interface Overwrite {
  target_type: 'role' | 'user';
  target_id: number;
  allow: bigint;
  deny: bigint;
}

/**
 * Applies one level of overwrites (category, then channel): first the default role's entry,
 * then the other roles the member holds (their allows win over their denies), then the member's own entry.
 */
export function applyOverwrites(base: bigint, overwrites: Overwrite[], defaultRoleId: number, memberRoleIds: Set<number>, userId: number): bigint {
  let result = base;
  const everyone = overwrites.find((entry) => entry.target_type === 'role' && entry.target_id === defaultRoleId);
  if (everyone) result = (result & ~everyone.deny) | everyone.allow;
  let roleAllow = 0n;
  let roleDeny = 0n;
  for (const entry of overwrites) {
    if (entry.target_type === 'role' && entry.target_id !== defaultRoleId && memberRoleIds.has(entry.target_id)) {
      roleAllow |= entry.allow;
      roleDeny |= entry.deny;
    }
  }
  result = (result & ~roleDeny) | roleAllow;
  const own = overwrites.find((entry) => entry.target_type === 'user' && entry.target_id === userId);
  if (own) result = (result & ~own.deny) | own.allow;
  return result;
}
