import type { Db } from '../../shared/store/database.js';

export const UPLOAD_FOLDERS = ['chat', 'avatars', 'banners', 'server'] as const;
export type UploadFolder = (typeof UPLOAD_FOLDERS)[number];

export interface UploadRow {
  id: number;
  user_id: number;
  folder: UploadFolder;
  stored_name: string;
  original_name: string;
  mime: string;
  size: number;
  created_at: number;
}

export const STORED_NAME_PATTERN = /^[A-Za-z0-9_-]{16,64}(\.[a-z0-9]{1,10})?$/;

export const uploadPath = (row: Pick<UploadRow, 'folder' | 'stored_name'>) => `/uploads/${row.folder}/${row.stored_name}`;

/** Finds a chat attachment by the path this realm handed out, alone or behind any origin. */
export function findUploadByUrl(db: Db, url: string): UploadRow | undefined {
  const match = /\/uploads\/chat\/([^/?#]+)$/.exec(url);
  return match ? findUpload(db, 'chat', match[1]) : undefined;
}

export function findUpload(db: Db, folder: string, storedName: string): UploadRow | undefined {
  if (!STORED_NAME_PATTERN.test(storedName)) return undefined;
  return db.prepare('SELECT * FROM uploads WHERE folder = ? AND stored_name = ?').get(folder, storedName) as UploadRow | undefined;
}

export interface NewUpload {
  userId: number;
  folder: UploadFolder;
  storedName: string;
  originalName: string;
  mime: string;
  size: number;
  createdAt: number;
}

export function insertUpload(db: Db, upload: NewUpload): UploadRow {
  const result = db
    .prepare('INSERT INTO uploads (user_id, folder, stored_name, original_name, mime, size, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)')
    .run(upload.userId, upload.folder, upload.storedName, upload.originalName, upload.mime, upload.size, upload.createdAt);
  return db.prepare('SELECT * FROM uploads WHERE id = ?').get(Number(result.lastInsertRowid)) as UploadRow;
}

/** Forgets one upload's record; the caller removes its file. */
export function deleteUpload(db: Db, id: number): void {
  db.prepare('DELETE FROM uploads WHERE id = ?').run(id);
}

/**
 * Forgets the chat uploads among `storedNames` that no message and no forum cover still uses and
 * returns their names, so their files can be removed too.
 */
export function forgetUnusedChatUploads(db: Db, storedNames: string[]): string[] {
  return db.transaction(() => {
    const used = db.prepare(
      `SELECT 1 WHERE EXISTS (SELECT 1 FROM messages WHERE instr(attachments, ?) > 0)
         OR EXISTS (SELECT 1 FROM threads WHERE instr(COALESCE(cover_image, ''), ?) > 0)`,
    );
    const forget = db.prepare("DELETE FROM uploads WHERE folder = 'chat' AND stored_name = ?");
    return storedNames.filter((name) => {
      const path = `/uploads/chat/${name}`;
      if (used.get(path, path)) return false;
      return forget.run(name).changes > 0;
    });
  })();
}
