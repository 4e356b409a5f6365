// The expression manifest of any realm. It is public: no token goes with it, so a realm that is
// not (or no longer) trusted learns nothing of the user from the picker.
import { plainHttp } from '../httpClient';
import { isBlockedFromPage } from '../pageSecurity';
import { BlockedRealmError } from '../realmClient';

const MANIFEST_TIMEOUT_MS = 10_000;

export async function realmExpressionManifest(serverUrl: string): Promise<Record<string, unknown>> {
  if (isBlockedFromPage(serverUrl)) throw new BlockedRealmError(serverUrl);
  return (await plainHttp.get<Record<string, unknown>>(`${serverUrl}/api/expressions/manifest`, { timeout: MANIFEST_TIMEOUT_MS, withCredentials: false })).data;
}
