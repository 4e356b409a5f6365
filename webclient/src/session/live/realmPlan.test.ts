import { describe, expect, it } from 'vitest';
import { unverifiedTrust, type RealmServerEntry, type RealmTrustState } from '../../stores/serverStore';
import { planRealms, planSteps, type RealmPlan } from './realmPlan';

const entry = (url: string, token: string | null, trust: RealmTrustState = 'trusted'): RealmServerEntry => ({
  url,
  name: url,
  icon: null,
  token,
  info: null,
  prefs: { muted: false, badgeMode: 'all', mentionScope: 'everyone' },
  realmTrust: { ...unverifiedTrust(), state: trust },
});

const central = { isAuthenticated: true, user: { id: 'c1', username: 'wren', accountType: 'central' as const }, token: 'central-jwt', serverUrl: null };
const local = { isAuthenticated: true, user: { id: '4', username: 'wren', accountType: 'local' as const }, token: 'local-jwt', serverUrl: 'http://realm.test' };
const servers = [entry('https://a.test', 'ta'), entry('http://b.test', 'tb'), entry('https://c.test', null), entry('https://d.test', 'td', 'changed')];

const asObject = (plan: RealmPlan) => ({ realms: Object.fromEntries(plan.realms), active: plan.active });

describe('which realm sockets a session wants', () => {
  it.each([
    ['nobody signed in', { ...local, isAuthenticated: false }, null, 'http:', true, {}, null],
    ['a local account: its own realm with the session token', local, null, 'http:', true, { 'http://realm.test': 'local-jwt' }, 'http://realm.test'],
    ['a local account on an https page with an http realm', local, null, 'https:', true, {}, null],
    ['a local account without a token', { ...local, token: null }, null, 'http:', true, {}, null],
    ['a central account before its list is ready', central, 'https://a.test', 'http:', false, {}, null],
    [
      'a central account: every realm with a token whose identity was not changed',
      central,
      'https://a.test',
      'http:',
      true,
      { 'https://a.test': 'ta', 'http://b.test': 'tb' },
      'https://a.test',
    ],
    ['a central account on an https page skips http realms', central, 'http://b.test', 'https:', true, { 'https://a.test': 'ta' }, null],
    ['a central account at home', central, null, 'http:', true, { 'https://a.test': 'ta', 'http://b.test': 'tb' }, null],
    ['a central account showing a realm it cannot contact', central, 'https://d.test', 'http:', true, { 'https://a.test': 'ta', 'http://b.test': 'tb' }, null],
  ] as const)('%s', (_name, auth, activeServerUrl, pageProtocol, centralListReady, realms, active) => {
    const plan = planRealms(auth, { servers, activeServerUrl }, { pageProtocol, centralListReady });
    expect(asObject(plan)).toEqual({ realms, active });
  });
});

describe('going from one plan to the next', () => {
  const plan = (realms: Record<string, string>, active: string | null): RealmPlan => ({ realms: new Map(Object.entries(realms)), active });

  it.each([
    ['nothing changed', plan({ a: '1' }, 'a'), plan({ a: '1' }, 'a'), { disconnect: [], connect: [], retoken: [], activate: null }],
    ['a realm joined and shown', plan({ a: '1' }, 'a'), plan({ a: '1', b: '2' }, 'b'), { disconnect: [], connect: ['b'], retoken: [], activate: { url: 'b' } }],
    ['a realm removed while shown', plan({ a: '1', b: '2' }, 'b'), plan({ a: '1' }, null), { disconnect: ['b'], connect: [], retoken: [], activate: { url: null } }],
    ['a new realm token', plan({ a: '1' }, 'a'), plan({ a: '9' }, 'a'), { disconnect: [], connect: [], retoken: [{ url: 'a', token: '9' }], activate: null }],
    ['sign-out', plan({ a: '1', b: '2' }, 'a'), plan({}, null), { disconnect: ['a', 'b'], connect: [], retoken: [], activate: { url: null } }],
    ['switching between open realms', plan({ a: '1', b: '2' }, 'a'), plan({ a: '1', b: '2' }, 'b'), { disconnect: [], connect: [], retoken: [], activate: { url: 'b' } }],
  ])('%s', (_name, before, after, steps) => {
    expect(planSteps(before, after)).toEqual(steps);
  });
});
