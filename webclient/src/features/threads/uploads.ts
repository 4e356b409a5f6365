// Files chosen for a forum post go up one by one through the realm's chat upload endpoint;
// the answers become the post's cover image and attachments.
import { httpFailure } from '../../api/httpClient';
import { uploadChatAttachment } from '../../api/endpoints/messages';

export interface UploadedFile {
  url: string;
  mime: string | null;
  size: number | null;
  thumbnailUrl: string | null;
}

export type UploadResult = { ok: true; file: UploadedFile } | { ok: false; tooLarge: boolean; error: string | null };

export function toUploadedFile(answer: unknown): UploadedFile | null {
  if (!answer || typeof answer !== 'object') return null;
  const record = answer as Record<string, unknown>;
  if (typeof record.url !== 'string' || record.url === '') return null;
  return {
    url: record.url,
    mime: typeof record.mime === 'string' ? record.mime : null,
    size: typeof record.size === 'number' ? record.size : null,
    thumbnailUrl: typeof record.thumbnailUrl === 'string' ? record.thumbnailUrl : null,
  };
}

export async function uploadFile(file: File, channelId: string): Promise<UploadResult> {
  const form = new FormData();
  form.append('file', file);
  form.append('channelId', channelId);
  try {
    const uploaded = toUploadedFile(await uploadChatAttachment(form));
    return uploaded ? { ok: true, file: uploaded } : { ok: false, tooLarge: false, error: null };
  } catch (thrown) {
    const failure = httpFailure(thrown);
    return { ok: false, tooLarge: failure?.status === 413, error: failure?.error ?? null };
  }
}
