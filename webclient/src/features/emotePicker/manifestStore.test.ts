import { beforeEach, describe, expect, it } from 'vitest';
import { AUTH_BASE } from '../../config/authBase';
import { normaliseEmoteCodes } from '../markup';
import { stubHttp } from '../../test/httpStub';
import { loadedRealmNames, loadManifest } from './manifestStore';
import { buildSources } from './model/sources';

const A = 'http://a.test';
const B = 'http://b.test';

describe('realms the picker has loaded', () => {
  beforeEach(() => {
    const http = stubHttp({
      [`GET ${A}/api/expressions/manifest`]: () => ({ emotes: [{ name: 'wave', file_url: '/w.png' }], stickers: [{ name: 'cake', file_url: '/c.png' }] }),
      [`GET ${B}/api/expressions/manifest`]: () => ({ 'anim-emotes': [{ name: 'wave', file_url: '/w.gif' }, { name: 'spin', file_url: '/s.gif' }] }),
      [`GET ${AUTH_BASE}/api/profile/personal-expressions/manifest`]: () => ({ emotes: [{ name: 'angel', file_url: '/a.png' }] }),
    });
    return () => http.stop();
  });

  it('rewrite bare codes in direct messages to the realm loaded first that has the name', async () => {
    const realms = [A, B].map((url) => ({ url, name: url }));
    const [, personal, a, b] = buildSources({ accountType: 'central', avatar: null, realms, currentUrl: null, texts: { defaultEmojis: 'D', personalEmojis: 'P' } });
    await loadManifest(b);
    await loadManifest(personal);
    await loadManifest(a);
    const loaded = loadedRealmNames();
    expect(loaded.map((realm) => realm.origin)).toEqual([B, A]);
    const dm = (text: string) => normaliseEmoteCodes(text, { realmOrigin: null, canUseExternalEmotes: true, canUseExternalStickers: true, loadedRealms: loaded });
    expect(dm(':wave: :spin: :sticker:cake: :angel:')).toBe(`:${B}:wave: :${B}:spin: :${A}:sticker:cake: :angel:`);
  });
});
