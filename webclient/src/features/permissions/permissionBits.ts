/**
 * The realm's permission bits. Bit n means 2^n; the set is wider than 32 bits, so every
 * value is a bigint and no JavaScript bitwise operator on numbers ever touches one.
 */
export type PermissionGroup = 'user' | 'helper' | 'mod' | 'admin' | 'co-owner';

export interface PermissionInfo {
  bit: number;
  name: string;
  /** Editor label; null for a bit the role editor does not list. */
  label: string | null;
  /** Editor group; null for a bit the role editor does not list. */
  group: PermissionGroup | null;
}

const entry = (bit: number, name: string, label: string | null, group: PermissionGroup | null): PermissionInfo => ({ bit, name, label, group });

export const PERMISSION_TABLE: readonly PermissionInfo[] = [
  entry(0, 'VIEW_CHANNELS', 'View Channels', 'user'),
  entry(1, 'READ_CHAT_HISTORY', 'Read Chat History', 'user'),
  entry(2, 'SEND_MESSAGES', 'Send Messages in Chat', 'user'),
  entry(3, 'SEND_MESSAGES_IN_THREADS', 'Send Messages in Threads', 'user'),
  entry(4, 'SEND_MESSAGES_IN_POSTS', 'Send Messages in Posts', 'user'),
  entry(5, 'SEND_VOICE_MESSAGES', 'Send Voice Messages in Chat', 'user'),
  entry(6, 'CREATE_PUBLIC_THREADS', 'Create Public Threads', 'user'),
  entry(7, 'CREATE_POST_IN_FORUMS', 'Create Post in Forums', 'user'),
  entry(8, 'EMBED_LINKS', 'Embed Links', 'user'),
  entry(9, 'ATTACH_FILES', 'Attach Files', 'user'),
  entry(10, 'ADD_REACTIONS', 'Add Reactions', 'user'),
  entry(11, 'SCREENSHARE', 'Screenshare', 'user'),
  entry(12, 'CAMERA', 'Camera', 'user'),
  entry(13, 'CONNECT_TO_VOICE', 'Connect to Voice', 'user'),
  entry(14, 'USE_VOICE_ACTIVITY', 'Use Voice Activity', 'user'),
  entry(15, 'USE_PUSH_TO_TALK', 'Use Push-To-Talk', 'user'),
  entry(16, 'SEND_AUTO_TTS', 'Send Auto TTS in Chat', 'user'),
  entry(17, 'CHANGE_SELF_NICKNAME', 'Change Self Nickname', 'user'),
  entry(18, 'BYPASS_SLOWMODE', 'Bypass Slowmode', 'helper'),
  entry(19, 'MANAGE_MESSAGES', 'Manage Messages', 'helper'),
  entry(20, 'PIN_MESSAGES', 'Pin Messages', 'helper'),
  entry(21, 'TIMEOUT_USER', 'Timeout User', 'helper'),
  entry(22, 'MOVE_VOICE_MEMBERS', 'Move Voice Members', 'helper'),
  entry(23, 'SERVER_DEAFEN_MEMBERS', 'Server Deafen Members', 'helper'),
  entry(24, 'SERVER_MUTE_MEMBERS', 'Server Mute Members', 'helper'),
  entry(25, 'ACCEPT_OR_REJECT_MEMBER_APPLICATION', 'Accept or Reject Member Application', 'helper'),
  entry(26, 'CREATE_EVENTS', 'Create Events', 'mod'),
  entry(27, 'CREATE_POLLS', 'Create Polls', 'mod'),
  entry(28, 'CREATE_PRIVATE_THREADS', 'Create Private Threads', 'mod'),
  entry(29, 'KICK_MEMBER', 'Kick Member', 'mod'),
  entry(30, 'MENTION_EVERYONE', 'Mention @everyone, @here, and All Roles', 'mod'),
  entry(31, 'MANAGE_NICKNAMES', 'Manage Nicknames', 'mod'),
  entry(32, 'MANAGE_POSTS', 'Manage Posts', 'mod'),
  entry(33, 'MANAGE_EVENTS', 'Manage Events', 'mod'),
  entry(34, 'MANAGE_CUSTOM_EMOTES', 'Manage Custom Emotes', 'mod'),
  entry(35, 'MANAGE_CUSTOM_STICKERS', 'Manage Custom Stickers', 'mod'),
  entry(36, 'VIEW_AUDIT_LOG', 'View Audit Log', 'mod'),
  entry(37, 'BAN_MEMBER', 'Ban Member', 'admin'),
  entry(38, 'TOGGLE_LOCAL_REGISTERING', 'Toggle Local Registering', 'admin'),
  entry(39, 'MANAGE_WEBHOOKS', 'Manage Webhooks', 'admin'),
  entry(40, 'MANAGE_CHANNELS', 'Manage Channels', 'admin'),
  entry(41, 'MANAGE_ROLES', 'Manage Roles', 'admin'),
  // An admin bit that the role editor lists with the user group.
  entry(42, 'CREATE_INVITE', 'Create Invite', 'user'),
  entry(43, 'ADMINISTRATOR', 'Administrator', 'co-owner'),
  entry(44, 'USE_EXTERNAL_EMOTES', 'Use External Emotes', 'user'),
  entry(45, 'USE_EXTERNAL_STICKERS', 'Use External Stickers', 'user'),
  entry(46, 'SCHEDULE_MESSAGES', 'Schedule Messages', 'user'),
  entry(47, 'PLAY_IN_THEATER', null, null),
  entry(48, 'MANAGE_BOTS', 'Manage Bots', 'admin'),
];

export const PERMISSION_GROUP_TITLES: Record<PermissionGroup, string> = {
  user: 'User General Permissions',
  helper: 'Helper General Permissions',
  mod: 'Mod General Permissions',
  admin: 'Admin General Permissions',
  'co-owner': 'Co-Owner Permissions',
};

const bitOf = (bit: number): bigint => 1n << BigInt(bit);

/** Every bit by name, as the bigint value it stands for. */
export const PERMISSIONS = {
  VIEW_CHANNELS: bitOf(0),
  READ_CHAT_HISTORY: bitOf(1),
  SEND_MESSAGES: bitOf(2),
  SEND_MESSAGES_IN_THREADS: bitOf(3),
  SEND_MESSAGES_IN_POSTS: bitOf(4),
  SEND_VOICE_MESSAGES: bitOf(5),
  CREATE_PUBLIC_THREADS: bitOf(6),
  CREATE_POST_IN_FORUMS: bitOf(7),
  EMBED_LINKS: bitOf(8),
  ATTACH_FILES: bitOf(9),
  ADD_REACTIONS: bitOf(10),
  SCREENSHARE: bitOf(11),
  CAMERA: bitOf(12),
  CONNECT_TO_VOICE: bitOf(13),
  USE_VOICE_ACTIVITY: bitOf(14),
  USE_PUSH_TO_TALK: bitOf(15),
  SEND_AUTO_TTS: bitOf(16),
  CHANGE_SELF_NICKNAME: bitOf(17),
  BYPASS_SLOWMODE: bitOf(18),
  MANAGE_MESSAGES: bitOf(19),
  PIN_MESSAGES: bitOf(20),
  TIMEOUT_USER: bitOf(21),
  MOVE_VOICE_MEMBERS: bitOf(22),
  SERVER_DEAFEN_MEMBERS: bitOf(23),
  SERVER_MUTE_MEMBERS: bitOf(24),
  ACCEPT_OR_REJECT_MEMBER_APPLICATION: bitOf(25),
  CREATE_EVENTS: bitOf(26),
  CREATE_POLLS: bitOf(27),
  CREATE_PRIVATE_THREADS: bitOf(28),
  KICK_MEMBER: bitOf(29),
  MENTION_EVERYONE: bitOf(30),
  MANAGE_NICKNAMES: bitOf(31),
  MANAGE_POSTS: bitOf(32),
  MANAGE_EVENTS: bitOf(33),
  MANAGE_CUSTOM_EMOTES: bitOf(34),
  MANAGE_CUSTOM_STICKERS: bitOf(35),
  VIEW_AUDIT_LOG: bitOf(36),
  BAN_MEMBER: bitOf(37),
  TOGGLE_LOCAL_REGISTERING: bitOf(38),
  MANAGE_WEBHOOKS: bitOf(39),
  MANAGE_CHANNELS: bitOf(40),
  MANAGE_ROLES: bitOf(41),
  CREATE_INVITE: bitOf(42),
  ADMINISTRATOR: bitOf(43),
  USE_EXTERNAL_EMOTES: bitOf(44),
  USE_EXTERNAL_EMOJIS: bitOf(44),
  USE_EXTERNAL_STICKERS: bitOf(45),
  SCHEDULE_MESSAGES: bitOf(46),
  PLAY_IN_THEATER: bitOf(47),
  MANAGE_BOTS: bitOf(48),
  // Names the client's own code uses for some of the bits above.
  SEND_MEDIA: bitOf(9),
  MANAGE_SERVER: bitOf(41),
  ASSIGN_ROLES: bitOf(41),
  EDIT_MESSAGES: bitOf(19),
  DELETE_MESSAGES: bitOf(19),
  CREATE_THREADS: bitOf(6),
  CREATE_INVITES: bitOf(42),
} as const;

export type PermissionName = keyof typeof PERMISSIONS;

/** Every defined bit: what an administrator's preview grants. */
export const ALL_PERMISSIONS: bigint = PERMISSION_TABLE.reduce((set, info) => set | bitOf(info.bit), 0n);
