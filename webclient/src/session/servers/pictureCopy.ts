import { AUTH_BASE } from '../../config/authBase';
import { createApi } from '../../api/realmClient';
import { useAuthStore } from '../../stores/authStore';

const absolute = (path: string) => (path.startsWith('http') ? path : `${AUTH_BASE}${path.startsWith('/') ? '' : '/'}${path}`);

/** Gives a realm the central avatar and banner unless the member uploaded pictures there. Failures are ignored. */
export async function copyCentralPictures(url: string): Promise<void> {
  const user = useAuthStore.getState().user;
  if (user?.accountType !== 'central' || (!user.avatar && !user.banner)) return;
  try {
    const realm = createApi(url);
    const profile = (await realm.get<Record<string, unknown>>('/api/profile/me')).data ?? {};
    const copies: Array<[string, unknown, string]> = [
      ['avatar', user.avatar, '/uploads/avatars/'],
      ['banner', user.banner, '/uploads/banners/'],
    ];
    for (const [kind, central, uploadedPrefix] of copies) {
      const current = profile[kind];
      if (typeof central !== 'string' || central === '' || (typeof current === 'string' && current.startsWith(uploadedPrefix))) continue;
      await realm.post(`/api/profile/me/${kind}-url`, { url: absolute(central) }).catch(() => undefined);
    }
  } catch {
    // Pictures are decoration.
  }
}
