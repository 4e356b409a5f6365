import { realm } from './realm';

type Json = Record<string, unknown>;

/**
 * Uploads one realm emote or sticker. The realm reads the fields that come before the file,
 * so the kind and the name are written first; the kind also rides in the query.
 */
export function uploadRealmExpression(type: string, name: string, file: File): Promise<Json> {
  const form = new FormData();
  form.append('type', type);
  if (name !== '') form.append('name', name);
  form.append('file', file);
  return realm.post<Json>(`/api/expressions?type=${encodeURIComponent(type)}`, form);
}
