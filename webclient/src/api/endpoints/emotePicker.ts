// The expression manifest of any joined realm, read with that realm's own token.
import { createApi } from '../realmClient';

export const realmExpressionManifest = async (serverUrl: string, token: string | null) =>
  (await createApi(serverUrl, token).get<Record<string, unknown>>('/api/expressions/manifest')).data;
