import { Bot, FolderTree, Link2, MessageSquare, Server, Shield, Smile, Users, Webhook, type LucideIcon } from 'lucide-react';

export type AuditGroupId = 'member' | 'message' | 'channel' | 'role' | 'server' | 'invite' | 'webhook' | 'bot' | 'expression';

export interface AuditGroup {
  id: AuditGroupId;
  icon: LucideIcon;
  actionTypes: readonly string[];
}

/** The action types the realm writes, by the group the filter shows them under. */
export const AUDIT_GROUPS: readonly AuditGroup[] = [
  {
    id: 'member',
    icon: Users,
    actionTypes: [
      'MEMBER_KICK',
      'MEMBER_BAN',
      'MEMBER_UNBAN',
      'MEMBER_TIMEOUT',
      'MEMBER_TIMEOUT_REMOVE',
      'MEMBER_JOIN',
      'MEMBER_LEAVE',
      'MEMBER_NICKNAME_UPDATE',
      'MEMBER_ROLES_UPDATE',
      'MEMBER_BASE_ROLE_UPDATE',
      'MEMBER_VOICE_MUTE',
      'MEMBER_VOICE_DISCONNECT',
      'MEMBER_VOICE_MOVE',
    ],
  },
  { id: 'message', icon: MessageSquare, actionTypes: ['MESSAGE_DELETE'] },
  {
    id: 'channel',
    icon: FolderTree,
    actionTypes: [
      'CHANNEL_CREATE',
      'CHANNEL_UPDATE',
      'CHANNEL_DELETE',
      'CHANNEL_OVERWRITE_CREATE',
      'CHANNEL_OVERWRITE_UPDATE',
      'CHANNEL_OVERWRITE_DELETE',
      'CATEGORY_CREATE',
      'CATEGORY_UPDATE',
      'CATEGORY_DELETE',
      'CATEGORY_OVERWRITE_CREATE',
      'CATEGORY_OVERWRITE_UPDATE',
      'CATEGORY_OVERWRITE_DELETE',
    ],
  },
  { id: 'role', icon: Shield, actionTypes: ['ROLE_CREATE', 'ROLE_UPDATE', 'ROLE_DELETE'] },
  {
    id: 'server',
    icon: Server,
    actionTypes: [
      'SERVER_UPDATE',
      'SERVER_ICON_UPDATE',
      'SERVER_BANNER_UPDATE',
      'MODERATION_SETTINGS_UPDATE',
      'TEMPLATE_IMPORT',
      'AUDIT_RETENTION_UPDATE',
      'theater_youtube_cookies_updated',
      'theater_youtube_cookies_cleared',
    ],
  },
  { id: 'invite', icon: Link2, actionTypes: ['INVITE_CREATE', 'INVITE_DELETE'] },
  { id: 'webhook', icon: Webhook, actionTypes: ['WEBHOOK_CREATE', 'WEBHOOK_UPDATE', 'WEBHOOK_DELETE'] },
  { id: 'bot', icon: Bot, actionTypes: ['BOT_CREATE', 'BOT_UPDATE', 'BOT_DELETE', 'BOT_TOKEN_REGENERATE', 'BOT_ENABLE', 'BOT_DISABLE'] },
  { id: 'expression', icon: Smile, actionTypes: ['EXPRESSION_CREATE', 'EXPRESSION_UPDATE', 'EXPRESSION_DELETE'] },
];

const SERVER_GROUP = AUDIT_GROUPS.find((group) => group.id === 'server')!;

/** The group an action belongs to; an action the table does not know is shown as a server one. */
export function groupOfAction(actionType: string): AuditGroup {
  return AUDIT_GROUPS.find((group) => group.actionTypes.includes(actionType)) ?? SERVER_GROUP;
}
