import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useServerStore } from '../../stores/serverStore';
import { useUIStore } from '../../stores/uiStore';
import { fakeJwt, stubHttp, type StubHandler } from '../../test/httpStub';
import { realmEntry as entry, signInCentral } from '../../test/signedIn';
import { applyServerAuthRefresh } from './joinRealm';
import { markRealmChanged } from './realmTrust';
import { goHome, switchServer } from './switchServer';

const A = 'http://a.test';
const B = 'http://b.test';

function realm(url: string, channelIds: string[]): Record<string, StubHandler> {
  return {
    [`GET ${url}/api/server`]: () => ({ name: url }),
    [`GET ${url}/api/channels`]: () => channelIds.map((id, position) => ({ id, name: id, type: 'basic', position })),
    [`GET ${url}/api/categories`]: () => [],
  };
}

let stop: (() => void) | null = null;
afterEach(() => stop?.());
beforeEach(() => {
  signInCentral({ token: fakeJwt({ sub: '1', type: 'central' }), syncKey: 's', servers: { servers: [entry(A), entry(B)], listOwner: '1' } });
  const http = stubHttp({ ...realm(A, ['a-general']), ...realm(B, ['b-general']) });
  stop = http.stop;
});

const realmSide = () => {
  const user = useAuthStore.getState().user!;
  return { serverUserId: user.serverUserId, permissions: user.permissions, isOwner: user.isOwner, onboardingCompleted: user.onboardingCompleted, viewAsRole: user.viewAsRole };
};

describe('the realm-side user follows the realm on screen', () => {
  const ownerOfA = { id: 7, permissions: 8, isOwner: true, onboardingCompleted: true, viewAsRole: 'role-1' };

  it.each([
    ['a realm that has not answered yet', null, { serverUserId: undefined, permissions: undefined, isOwner: undefined, onboardingCompleted: undefined, viewAsRole: undefined }],
    ['a realm that answered in the background', { id: 3, permissions: 0, is_owner: false, onboardingCompleted: false }, { serverUserId: 3, permissions: 0, isOwner: false, onboardingCompleted: false, viewAsRole: undefined }],
  ])('switching from an owned realm to %s shows that realm\'s fields only', async (_label, answerOfB, expected) => {
    await switchServer(A);
    applyServerAuthRefresh({ serverUrl: A, token: 'ta', user: ownerOfA });
    expect(realmSide()).toMatchObject({ serverUserId: 7, isOwner: true });
    if (answerOfB) applyServerAuthRefresh({ serverUrl: B, token: 'tb', user: answerOfB });
    // Answers of a realm in the background do not touch the shown realm's fields.
    expect(realmSide()).toMatchObject({ serverUserId: 7, isOwner: true });
    await switchServer(B);
    expect(realmSide()).toEqual(expected);
  });

  it('gives a realm its fields back on return, with what changed while it was shown', async () => {
    await switchServer(A);
    applyServerAuthRefresh({ serverUrl: A, token: 'ta', user: { ...ownerOfA, onboardingCompleted: false } });
    useAuthStore.getState().updateUser({ onboardingCompleted: true });
    await switchServer(B);
    goHome();
    expect(realmSide().serverUserId).toBeUndefined();
    await switchServer(A);
    expect(realmSide()).toEqual({ serverUserId: 7, permissions: 8, isOwner: true, onboardingCompleted: true, viewAsRole: 'role-1' });
  });
});

describe('leaving a shown realm whose identity changed', () => {
  it('keeps none of its channels on screen for the next realm, which loads its own', async () => {
    await switchServer(A);
    expect(useChannelStore.getState().channels.map((channel) => channel.id)).toEqual(['a-general']);
    markRealmChanged(A, { realmInstanceId: 'other', realmKeyFingerprint: 'ff' });
    expect(useUIStore.getState().realmTrustPromptUrl).toBe(A);
    expect(useServerStore.getState().activeServerUrl).toBeNull();
    expect(useChannelStore.getState().channels).toEqual([]);
    expect(useChannelStore.getState().activeChannelId).toBeNull();
    await switchServer(B);
    expect(useChannelStore.getState().channels.map((channel) => channel.id)).toEqual(['b-general']);
    expect(useChannelStore.getState().activeChannelId).toBe('b-general');
  });

  it('empties stores that hold channels of no shown realm before showing the next one', async () => {
    useChannelStore.setState({ channels: [{ id: 'stray', name: 'stray', type: 'basic', position: 0 } as never], activeChannelId: 'stray', listFetchedAt: { channels: Date.now(), categories: Date.now() } });
    await switchServer(B);
    expect(useChannelStore.getState().channels.map((channel) => channel.id)).toEqual(['b-general']);
  });
});

describe('the server list entry of a shown realm', () => {
  it('keeps only the listed fields of the realm info read on switching', async () => {
    stop?.();
    const http = stubHttp({ ...realm(A, ['a-general']), [`GET ${A}/api/server`]: () => ({ name: 'A', mentionAlias: '@all', rules: 'r'.repeat(200_000) }) });
    stop = http.stop;
    await switchServer(A);
    await vi.waitFor(() => expect(useServerStore.getState().servers[0].info).toEqual({ name: 'A', mentionAlias: '@all' }));
    expect(useAuthStore.getState().serverInfo).toMatchObject({ rules: 'r'.repeat(200_000) });
  });
});
