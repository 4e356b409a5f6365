import { randomBytes } from 'node:crypto';
import type { Db } from '../../shared/store/database.js';
import { nowSeconds } from '../../shared/clock.js';
import { hashPassword } from '../../shared/passwords.js';
import { flag, flags, toNumber } from '../permissions.js';
import { replaceOverwrites } from './channels.js';
import { insertMessage } from './messages.js';
import { insertThread } from './threads.js';
import { createOwnerSetupToken } from './owner-setup.js';
import { writeSettings } from './settings.js';
import { insertUser } from './users.js';

export const MEMBER_PERMISSIONS = flags(
  'VIEW_CHANNELS', 'READ_CHAT_HISTORY', 'SEND_MESSAGES', 'SEND_MESSAGES_IN_THREADS', 'SEND_MESSAGES_IN_POSTS',
  'SEND_VOICE_MESSAGES', 'CREATE_PUBLIC_THREADS', 'CREATE_POST_IN_FORUMS', 'EMBED_LINKS', 'ATTACH_FILES', 'ADD_REACTIONS',
  'SCREENSHARE', 'CAMERA', 'CONNECT_TO_VOICE', 'USE_VOICE_ACTIVITY', 'USE_PUSH_TO_TALK', 'CHANGE_SELF_NICKNAME',
  'CREATE_INVITE', 'USE_EXTERNAL_EMOTES', 'USE_EXTERNAL_STICKERS', 'SCHEDULE_MESSAGES', 'PLAY_IN_THEATER',
);

export const MODERATOR_PERMISSIONS = flags(
  'BYPASS_SLOWMODE', 'MANAGE_MESSAGES', 'PIN_MESSAGES', 'TIMEOUT_USER', 'MOVE_VOICE_MEMBERS', 'SERVER_DEAFEN_MEMBERS',
  'SERVER_MUTE_MEMBERS', 'KICK_MEMBER', 'MENTION_EVERYONE', 'MANAGE_NICKNAMES', 'MANAGE_POSTS', 'VIEW_AUDIT_LOG',
);

export const DEMO_INVITE_CODE = 'demo-realm';

export interface SeedResult {
  adminPassword: string | null;
  ownerSetupToken: string | null;
}

export function isFreshRealm(db: Db): boolean {
  return !db.prepare('SELECT 1 FROM roles LIMIT 1').get();
}

/** Fills a fresh realm with the demo layout; the one-time secrets are returned to be shown once. */
export async function seedRealm(db: Db, withAdmin: boolean): Promise<SeedResult> {
  const adminPassword = withAdmin ? randomBytes(12).toString('base64url') : null;
  const passwordHash = adminPassword ? await hashPassword(adminPassword) : null;
  let ownerSetupToken: string | null = null;
  db.transaction(() => {
    writeSettings(db, { name: 'Wrenhold Demo Realm', description: 'A local realm for trying Wrenhold.' });
    const addRole = db.prepare('INSERT INTO roles (name, color, permissions, position, is_default, hoist) VALUES (?, ?, ?, ?, ?, ?)');
    const everyone = Number(addRole.run('@everyone', null, toNumber(MEMBER_PERMISSIONS), 0, 1, 0).lastInsertRowid);
    addRole.run('Moderator', '#3BA55C', toNumber(MEMBER_PERMISSIONS | MODERATOR_PERMISSIONS), 10, 0, 1);
    const admin = Number(addRole.run('Admin', '#ED4245', toNumber(flag('ADMINISTRATOR')), 20, 0, 1).lastInsertRowid);

    const addCategory = db.prepare('INSERT INTO categories (name, position) VALUES (?, ?)');
    const text = Number(addCategory.run('Text Channels', 0).lastInsertRowid);
    const voice = Number(addCategory.run('Voice Channels', 1).lastInsertRowid);
    const addChannel = db.prepare('INSERT INTO channels (name, description, type, category_id, position, created_at) VALUES (?, ?, ?, ?, ?, ?)');
    const now = nowSeconds();
    const general = Number(addChannel.run('general', 'Talk about anything.', 'basic', text, 0, now).lastInsertRowid);
    addChannel.run('random', 'Off-topic chatter.', 'basic', text, 1, now);
    const announcements = Number(addChannel.run('announcements', 'News from the admins.', 'announcement', text, 2, now).lastInsertRowid);
    addChannel.run('Lounge', '', 'voice', voice, 3, now);
    const ideas = Number(addChannel.run('ideas', 'One post per idea; answer inside the post.', 'forum', text, 4, now).lastInsertRowid);
    replaceOverwrites(db, 'channel', announcements, [{ target_type: 'role', target_id: everyone, allow: 0n, deny: flag('SEND_MESSAGES') }]);

    if (passwordHash) {
      const adminId = insertUser(db, { username: 'admin', passwordHash, accountType: 'local', isOwner: true, displayName: 'Admin', createdAt: now });
      db.prepare('INSERT INTO user_roles (user_id, role_id) VALUES (?, ?)').run(adminId, admin);
      insertMessage(db, {
        channelId: general, threadId: null, userId: adminId, content: 'Welcome to the Wrenhold demo realm!', attachments: [],
        replyTo: null, nsfwTags: [], voiceExpiresAt: null, clientNonce: null, createdAt: now,
      });
      const opener = insertMessage(db, {
        channelId: ideas, threadId: null, userId: adminId, content: 'Tell us what this realm should have next.', attachments: [],
        replyTo: null, nsfwTags: [], voiceExpiresAt: null, clientNonce: null, createdAt: now,
      });
      insertThread(db, { channelId: ideas, parentMessageId: opener, name: 'What should we add?', createdBy: adminId, createdAt: now });
      db.prepare('INSERT INTO invites (code, created_by, max_uses, uses, expires_at, created_at) VALUES (?, ?, NULL, 0, NULL, ?)').run(DEMO_INVITE_CODE, adminId, now);
    } else {
      ownerSetupToken = createOwnerSetupToken(db);
    }
  })();
  return { adminPassword, ownerSetupToken };
}
