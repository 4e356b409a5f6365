// Personal expressions of a central account, on Wrenhold Central.
import { central, id } from './central';

type Json = Record<string, unknown>;
export type PersonalExpressionType = 'emotes' | 'stickers';

export const listMyPersonalExpressions = () => central.get<Json>('/api/profile/personal-expressions');
export const myPersonalExpressionsManifest = () => central.get<Json>('/api/profile/personal-expressions/manifest');

/** The name goes before the file, so a server that reads fields up to the file still sees it. */
export function uploadPersonalExpression(type: PersonalExpressionType, name: string, file: Blob, fileName: string) {
  const form = new FormData();
  form.append('name', name);
  form.append('file', file, fileName);
  return central.upload<Json>(`/api/profile/personal-expressions/${id(type)}`, form);
}

export const renamePersonalExpression = (expressionId: string, name: string) => central.patch<Json>(`/api/profile/personal-expressions/${id(expressionId)}`, { name });
export const deletePersonalExpression = (expressionId: string) => central.delete(`/api/profile/personal-expressions/${id(expressionId)}`);
