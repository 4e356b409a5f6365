// A realm's channel endpoints in memory for the channel tests: requests change its lists the
// way the realm would, and every request is recorded in order.
import { AUTH_BASE } from '../../config/authBase';
import { useServerStore } from '../../stores/serverStore';
import { status, stubHttp, type StubHandler } from '../../test/httpStub';

export const REALM = 'http://realm.test';

export interface RealmChannel {
  id: number;
  name: string;
  type: string;
  position: number;
  category_id: number | null;
}

export interface RealmCategory {
  id: number;
  name: string;
  position: number;
}

const byPosition = (a: { position: number; id: number }, b: { position: number; id: number }) => a.position - b.position || a.id - b.id;

/** Starts the stand-in with `channels` and `categories` and makes REALM the realm shown. */
export function fakeRealm(channels: RealmChannel[], categories: RealmCategory[] = [], overrides: Record<string, StubHandler> = {}) {
  useServerStore.setState({ activeServerUrl: REALM });
  const idOf = (url: string) => Number(url.split('/')[5]);
  const http = stubHttp({
    [`GET ${REALM}/api/channels`]: () => [...channels].sort(byPosition),
    [`GET ${REALM}/api/categories`]: () => [...categories].sort(byPosition),
    [`GET ${REALM}/api/channels/prefs`]: () => ({}),
    [`POST ${AUTH_BASE}/api/notifications/read-stream`]: () => ({ ok: true }),
    ...Object.fromEntries(
      channels.flatMap((channel) => [
        [`PATCH ${REALM}/api/channels/${channel.id}`, (call) => Object.assign(channel, call.body as object)],
        [`DELETE ${REALM}/api/channels/${channel.id}`, () => {
          channels.splice(channels.indexOf(channel), 1);
          return { ok: true };
        }],
        [`PATCH ${REALM}/api/channels/${channel.id}/prefs`, (call) => ({ channelId: channel.id, muted: false, lastReadAt: 0, ...(call.body as object) })],
      ]),
    ),
    ...Object.fromEntries(
      categories.flatMap((category) => [
        [`PATCH ${REALM}/api/categories/${category.id}`, (call) => Object.assign(category, call.body as object)],
        [`DELETE ${REALM}/api/categories/${category.id}`, () => {
          categories.splice(categories.indexOf(category), 1);
          channels.forEach((channel) => channel.category_id === category.id && (channel.category_id = null));
          return { ok: true };
        }],
      ]),
    ),
    ...overrides,
  });
  return {
    ...http,
    /** The requests that changed something or fetched a list, as "METHOD path" with the body. */
    requests: () => http.calls.map((call) => ({ request: `${call.method} ${call.url.replace(REALM, '')}`, body: call.body })),
    idOf,
  };
}

export { status };
