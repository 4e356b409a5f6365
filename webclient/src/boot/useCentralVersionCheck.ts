import { useEffect } from 'react';
import { AUTH_BASE } from '../config/authBase';
import { isCentralAccount, useAuthStore } from '../stores/authStore';
import { useVersionStore } from '../stores/versionStore';

export const VERSION_CHECK_INTERVAL_MS = 300_000;

export async function fetchRecommendedVersion(fetchImpl: typeof fetch = fetch): Promise<string | null> {
  const response = await fetchImpl(`${AUTH_BASE}/api/version`, { headers: { Accept: 'application/json' } });
  const body = (await response.json().catch(() => null)) as { version?: unknown } | null;
  if (body && typeof body.version === 'string' && body.version !== '') return body.version;
  return response.headers.get('x-app-version');
}

/** Central accounts learn the recommended client version at once and every five minutes. */
export function useCentralVersionCheck(): void {
  const central = useAuthStore(isCentralAccount);
  useEffect(() => {
    if (!central) return undefined;
    const check = () => {
      fetchRecommendedVersion()
        .then((version) => {
          if (version) useVersionStore.getState().setRecommendedVersion(version);
        })
        .catch((error: unknown) => console.debug('[version] check failed', error));
    };
    check();
    const timer = setInterval(check, VERSION_CHECK_INTERVAL_MS);
    return () => clearInterval(timer);
  }, [central]);
}
