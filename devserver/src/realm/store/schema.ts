import type { Migration } from '../../shared/store/database.js';

export const realmMigrations: Migration[] = [
  (db) => {
    db.exec(`
      CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);
      CREATE TABLE users (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        username TEXT NOT NULL UNIQUE COLLATE NOCASE,
        password_hash TEXT,
        account_type TEXT NOT NULL CHECK (account_type IN ('local', 'central')),
        central_user_id INTEGER UNIQUE,
        is_owner INTEGER NOT NULL DEFAULT 0,
        display_name TEXT,
        avatar TEXT,
        banner TEXT,
        bio TEXT,
        status TEXT NOT NULL DEFAULT 'online',
        custom_status_text TEXT,
        onboarding_completed INTEGER NOT NULL DEFAULT 1,
        view_as_role_id INTEGER,
        left_at INTEGER,
        banned INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE role_categories (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        position INTEGER NOT NULL DEFAULT 0
      );
      CREATE TABLE roles (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        color TEXT,
        permissions INTEGER NOT NULL DEFAULT 0,
        position INTEGER NOT NULL DEFAULT 0,
        is_default INTEGER NOT NULL DEFAULT 0,
        mentionable INTEGER NOT NULL DEFAULT 0,
        hoist INTEGER NOT NULL DEFAULT 0,
        category_id INTEGER REFERENCES role_categories(id) ON DELETE SET NULL,
        icon TEXT,
        style_type TEXT NOT NULL DEFAULT 'solid',
        style_colors TEXT
      );
      CREATE TABLE user_roles (
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        role_id INTEGER NOT NULL REFERENCES roles(id) ON DELETE CASCADE,
        PRIMARY KEY (user_id, role_id)
      );
      CREATE TABLE categories (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        position INTEGER NOT NULL DEFAULT 0
      );
      CREATE TABLE channels (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        name TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '',
        type TEXT NOT NULL,
        category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
        position INTEGER NOT NULL DEFAULT 0,
        nsfw INTEGER NOT NULL DEFAULT 0,
        slowmode INTEGER NOT NULL DEFAULT 0,
        settings TEXT NOT NULL DEFAULT '{}',
        created_at INTEGER NOT NULL
      );
      CREATE TABLE overwrites (
        scope_type TEXT NOT NULL CHECK (scope_type IN ('channel', 'category')),
        scope_id INTEGER NOT NULL,
        target_type TEXT NOT NULL CHECK (target_type IN ('role', 'user')),
        target_id INTEGER NOT NULL,
        allow INTEGER NOT NULL DEFAULT 0,
        deny INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (scope_type, scope_id, target_type, target_id)
      );
      CREATE TABLE threads (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        parent_message_id INTEGER,
        name TEXT NOT NULL,
        created_by INTEGER NOT NULL REFERENCES users(id),
        created_at INTEGER NOT NULL,
        archived INTEGER NOT NULL DEFAULT 0,
        last_message_at INTEGER
      );
      CREATE TABLE messages (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        thread_id INTEGER REFERENCES threads(id) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users(id),
        content TEXT NOT NULL DEFAULT '',
        edited INTEGER NOT NULL DEFAULT 0,
        embeds_enabled INTEGER NOT NULL DEFAULT 1,
        message_type TEXT NOT NULL DEFAULT 'user',
        system_type TEXT,
        attachments TEXT NOT NULL DEFAULT '[]',
        voice_expires_at INTEGER,
        reply_to INTEGER,
        nsfw_tags TEXT NOT NULL DEFAULT '[]',
        client_nonce TEXT,
        created_at INTEGER NOT NULL
      );
      CREATE INDEX messages_by_channel ON messages (channel_id, thread_id, id);
      CREATE TABLE reactions (
        message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        emoji TEXT NOT NULL,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (message_id, user_id, emoji)
      );
      CREATE TABLE pins (
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
        pinned_by INTEGER NOT NULL REFERENCES users(id),
        pinned_at INTEGER NOT NULL,
        PRIMARY KEY (channel_id, message_id)
      );
      CREATE TABLE channel_prefs (
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        muted INTEGER NOT NULL DEFAULT 0,
        last_read_at INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (user_id, channel_id)
      );
      CREATE TABLE invites (
        code TEXT PRIMARY KEY,
        created_by INTEGER NOT NULL REFERENCES users(id),
        max_uses INTEGER,
        uses INTEGER NOT NULL DEFAULT 0,
        expires_at INTEGER,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE uploads (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        stored_name TEXT NOT NULL UNIQUE,
        original_name TEXT NOT NULL,
        mime TEXT NOT NULL,
        size INTEGER NOT NULL,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE notification_grants (
        id TEXT PRIMARY KEY,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        central_user_id INTEGER NOT NULL,
        grant_json TEXT NOT NULL,
        created_at INTEGER NOT NULL
      );
    `);
  },
  (db) => {
    // Uploads now live in folders by purpose; earlier rows were all chat attachments.
    db.exec(`ALTER TABLE uploads ADD COLUMN folder TEXT NOT NULL DEFAULT 'chat'`);
  },
  (db) => {
    // A scheduled message stays unpublished (invisible to others) until its time comes.
    db.exec(`
      ALTER TABLE messages ADD COLUMN scheduled_at INTEGER;
      ALTER TABLE messages ADD COLUMN published INTEGER NOT NULL DEFAULT 1;
      CREATE INDEX messages_waiting ON messages (scheduled_at) WHERE published = 0;
    `);
  },
  (db) => {
    // A retried send finds the message its nonce already made; slow mode remembers the last post
    // even when that message is deleted.
    db.exec(`
      CREATE INDEX messages_by_nonce ON messages (user_id, client_nonce) WHERE client_nonce IS NOT NULL;
      CREATE TABLE slowmode_marks (
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        last_post_at INTEGER NOT NULL,
        PRIMARY KEY (channel_id, user_id)
      );
      INSERT INTO slowmode_marks (channel_id, user_id, last_post_at)
        SELECT channel_id, user_id, MAX(created_at) FROM messages GROUP BY channel_id, user_id;
    `);
  },
  (db) => {
    // Administration: the audit log, invites bound to a channel, the realm's own emotes and
    // stickers, bots with their consents and private messages, webhooks and the welcome board.
    db.exec(`
      CREATE TABLE audit_log (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        action_type TEXT NOT NULL,
        moderator_id INTEGER,
        target_type TEXT,
        target_id TEXT,
        details TEXT NOT NULL DEFAULT '{}',
        created_at INTEGER NOT NULL
      );
      CREATE INDEX audit_log_by_time ON audit_log (created_at, id);
      ALTER TABLE invites ADD COLUMN channel_id INTEGER REFERENCES channels(id) ON DELETE SET NULL;
      CREATE TABLE expressions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        type TEXT NOT NULL CHECK (type IN ('emotes', 'anim-emotes', 'stickers', 'anim-stickers')),
        name TEXT NOT NULL,
        file_url TEXT NOT NULL,
        created_by INTEGER NOT NULL REFERENCES users(id),
        created_at INTEGER NOT NULL,
        UNIQUE (type, name)
      );
      CREATE TABLE bots (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        username TEXT NOT NULL UNIQUE COLLATE NOCASE,
        display_name TEXT,
        bio TEXT,
        avatar TEXT,
        banner TEXT,
        kind TEXT NOT NULL DEFAULT 'custom',
        plugin_status TEXT,
        enabled INTEGER NOT NULL DEFAULT 1,
        requested_scopes TEXT NOT NULL DEFAULT '["interactions"]',
        token_hash TEXT,
        created_at INTEGER NOT NULL
      );
      CREATE TABLE bot_consents (
        bot_id INTEGER NOT NULL REFERENCES bots(id) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        decision TEXT NOT NULL CHECK (decision IN ('allowed', 'denied')),
        scopes TEXT NOT NULL DEFAULT '{}',
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (bot_id, user_id)
      );
      CREATE TABLE bot_dm_messages (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        bot_id INTEGER NOT NULL REFERENCES bots(id) ON DELETE CASCADE,
        user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
        sender TEXT NOT NULL CHECK (sender IN ('user', 'bot')),
        content TEXT NOT NULL,
        read INTEGER NOT NULL DEFAULT 0,
        created_at INTEGER NOT NULL
      );
      CREATE INDEX bot_dm_by_user ON bot_dm_messages (user_id, bot_id, id);
      CREATE TABLE webhooks (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        scope_type TEXT NOT NULL CHECK (scope_type IN ('channel', 'category')),
        scope_id INTEGER NOT NULL,
        name TEXT NOT NULL,
        auth_mode TEXT NOT NULL CHECK (auth_mode IN ('simple', 'secured')),
        enabled INTEGER NOT NULL DEFAULT 1,
        inbound_enabled INTEGER NOT NULL DEFAULT 1,
        outbound_enabled INTEGER NOT NULL DEFAULT 0,
        callback_url TEXT,
        ip_lock_enabled INTEGER NOT NULL DEFAULT 0,
        locked_ip TEXT,
        action_flags TEXT NOT NULL DEFAULT '{}',
        secret TEXT NOT NULL,
        created_by INTEGER NOT NULL REFERENCES users(id),
        created_at INTEGER NOT NULL
      );
      CREATE TABLE welcome_questions (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        question TEXT NOT NULL,
        allow_multiple INTEGER NOT NULL DEFAULT 0,
        required INTEGER NOT NULL DEFAULT 0,
        position INTEGER NOT NULL DEFAULT 0
      );
      CREATE TABLE welcome_answers (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        question_id INTEGER NOT NULL REFERENCES welcome_questions(id) ON DELETE CASCADE,
        text TEXT NOT NULL,
        emoji TEXT,
        role_ids TEXT NOT NULL DEFAULT '[]',
        channel_ids TEXT NOT NULL DEFAULT '[]',
        position INTEGER NOT NULL DEFAULT 0
      );
      ALTER TABLE messages ADD COLUMN webhook_id INTEGER;
      ALTER TABLE messages ADD COLUMN author_name TEXT;
    `);
  },
  (db) => {
    // Voice messages vanish when their expiry passes, so the sweep looks them up by it; forum posts
    // may show a cover image; a forwarded message keeps where it came from, as it was then.
    db.exec(`
      CREATE INDEX messages_expiring ON messages (voice_expires_at) WHERE voice_expires_at IS NOT NULL;
      ALTER TABLE threads ADD COLUMN cover_image TEXT;
      ALTER TABLE messages ADD COLUMN forward_from_user TEXT;
      ALTER TABLE messages ADD COLUMN forward_from_channel TEXT;
      ALTER TABLE messages ADD COLUMN forward_from_at INTEGER;
    `);
  },
  (db) => {
    // A webhook's posts belong to no member: they were stored under the member who made the
    // webhook, who could then edit them as their own. The author column becomes optional, which
    // SQLite allows only by rebuilding the table; ids, the id sequence and indexes stay as they were.
    const columns = `id, channel_id, thread_id, user_id, content, edited, embeds_enabled, message_type, system_type, attachments, voice_expires_at,
      reply_to, nsfw_tags, client_nonce, created_at, scheduled_at, published, webhook_id, author_name, forward_from_user, forward_from_channel, forward_from_at`;
    const sequence = db.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'messages'").get() as { seq: number } | undefined;
    db.exec(`
      CREATE TABLE messages_rebuilt (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        channel_id INTEGER NOT NULL REFERENCES channels(id) ON DELETE CASCADE,
        thread_id INTEGER REFERENCES threads(id) ON DELETE CASCADE,
        user_id INTEGER REFERENCES users(id),
        content TEXT NOT NULL DEFAULT '',
        edited INTEGER NOT NULL DEFAULT 0,
        embeds_enabled INTEGER NOT NULL DEFAULT 1,
        message_type TEXT NOT NULL DEFAULT 'user',
        system_type TEXT,
        attachments TEXT NOT NULL DEFAULT '[]',
        voice_expires_at INTEGER,
        reply_to INTEGER,
        nsfw_tags TEXT NOT NULL DEFAULT '[]',
        client_nonce TEXT,
        created_at INTEGER NOT NULL,
        scheduled_at INTEGER,
        published INTEGER NOT NULL DEFAULT 1,
        webhook_id INTEGER,
        author_name TEXT,
        forward_from_user TEXT,
        forward_from_channel TEXT,
        forward_from_at INTEGER
      );
      INSERT INTO messages_rebuilt (${columns}) SELECT ${columns} FROM messages;
      UPDATE messages_rebuilt SET user_id = NULL WHERE webhook_id IS NOT NULL;
      DROP TABLE messages;
      ALTER TABLE messages_rebuilt RENAME TO messages;
      CREATE INDEX messages_by_channel ON messages (channel_id, thread_id, id);
      CREATE INDEX messages_waiting ON messages (scheduled_at) WHERE published = 0;
      CREATE INDEX messages_by_nonce ON messages (user_id, client_nonce) WHERE client_nonce IS NOT NULL;
      CREATE INDEX messages_expiring ON messages (voice_expires_at) WHERE voice_expires_at IS NOT NULL;
    `);
    if (sequence) {
      const now = db.prepare("SELECT seq FROM sqlite_sequence WHERE name = 'messages'").get() as { seq: number } | undefined;
      db.prepare("DELETE FROM sqlite_sequence WHERE name = 'messages'").run();
      db.prepare("INSERT INTO sqlite_sequence (name, seq) VALUES ('messages', ?)").run(Math.max(sequence.seq, now?.seq ?? 0));
    }
  },
  (db) => {
    // The presence words are online, away, sleeping and invisible; earlier ones are carried over.
    db.exec(`
      UPDATE users SET status = 'away' WHERE status = 'idle';
      UPDATE users SET status = 'sleeping' WHERE status = 'dnd';
    `);
  },
];
