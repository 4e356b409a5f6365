import { PERMISSION_GROUP_TITLES, PERMISSION_TABLE } from '../../permissions';

/** What each right of the role editor lets a member do. */
const DESCRIPTIONS: Record<string, string> = {
  VIEW_CHANNELS: 'See channels in the server',
  READ_CHAT_HISTORY: 'Read messages sent before they opened the channel',
  SEND_MESSAGES: 'Send messages in text channels',
  SEND_MESSAGES_IN_THREADS: 'Reply inside threads',
  SEND_MESSAGES_IN_POSTS: 'Reply inside forum posts',
  SEND_VOICE_MESSAGES: 'Record and send voice messages',
  CREATE_PUBLIC_THREADS: 'Start threads that everyone in the channel can see',
  CREATE_POST_IN_FORUMS: 'Start new posts in forum channels',
  EMBED_LINKS: 'Show previews for the links they post',
  ATTACH_FILES: 'Upload files and images',
  ADD_REACTIONS: 'Add new reactions to messages',
  SCREENSHARE: 'Share their screen or a window in voice channels',
  CAMERA: 'Turn on their camera in voice channels',
  CONNECT_TO_VOICE: 'Join voice channels',
  USE_VOICE_ACTIVITY: 'Speak by voice activity instead of push-to-talk',
  USE_PUSH_TO_TALK: 'Speak while holding the push-to-talk key',
  SEND_AUTO_TTS: 'Send messages that are read aloud',
  CHANGE_SELF_NICKNAME: 'Change their own nickname in this server',
  BYPASS_SLOWMODE: 'Post without waiting for slow mode',
  MANAGE_MESSAGES: 'Edit and delete any messages',
  PIN_MESSAGES: 'Pin and unpin messages',
  TIMEOUT_USER: 'Stop members from talking for a while',
  MOVE_VOICE_MEMBERS: 'Move members between voice channels',
  SERVER_DEAFEN_MEMBERS: 'Deafen members in voice channels',
  SERVER_MUTE_MEMBERS: 'Mute members in voice channels',
  ACCEPT_OR_REJECT_MEMBER_APPLICATION: 'Decide on applications to join the server',
  CREATE_EVENTS: 'Plan events for the server',
  CREATE_POLLS: 'Start polls in channels',
  CREATE_PRIVATE_THREADS: 'Start threads only invited members can see',
  KICK_MEMBER: 'Remove members from the server; they can come back with an invite',
  MENTION_EVERYONE: 'Notify everyone, everyone online, or any role',
  MANAGE_NICKNAMES: "Change other members' nicknames",
  MANAGE_POSTS: 'Edit, close and delete any forum post',
  MANAGE_EVENTS: 'Edit and cancel any event',
  MANAGE_CUSTOM_EMOTES: "Add and remove the server's emotes",
  MANAGE_CUSTOM_STICKERS: "Add and remove the server's stickers",
  VIEW_AUDIT_LOG: 'Read the record of administrative actions',
  BAN_MEMBER: 'Remove members for good',
  TOGGLE_LOCAL_REGISTERING: 'Open or close sign-ups with local accounts',
  MANAGE_WEBHOOKS: 'Create, edit and delete webhooks',
  MANAGE_CHANNELS: 'Create, edit, arrange and delete channels and categories',
  MANAGE_ROLES: 'Create, edit and hand out roles below their own',
  CREATE_INVITE: 'Create invite links to the server',
  ADMINISTRATOR: 'Grants all permissions except ownership transfer. Can be revoked by owner.',
  USE_EXTERNAL_EMOTES: 'Use emotes from other servers',
  USE_EXTERNAL_STICKERS: 'Use stickers from other servers',
  SCHEDULE_MESSAGES: 'Write messages that are sent later',
  MANAGE_BOTS: 'Add, set up and remove bots',
};

const bits: Record<string, { label: string; description: string }> = {};
for (const info of PERMISSION_TABLE) {
  if (info.label) bits[info.name] = { label: info.label, description: DESCRIPTIONS[info.name] ?? '' };
}

const permissionsEn = { groups: { ...PERMISSION_GROUP_TITLES }, bits };

export type PermissionTexts = typeof permissionsEn;
export default permissionsEn;
