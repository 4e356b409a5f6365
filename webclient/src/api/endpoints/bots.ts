// Bot pictures: a multipart form whose single field is named after the picture.
import { id } from './central';
import { realm } from './realm';

type Json = Record<string, unknown>;

export const uploadBotImage = (botId: string | number, kind: 'avatar' | 'banner', form: FormData) => realm.post<Json>(`/api/bots/${id(botId)}/${kind}`, form);
