// The realtime layer against the real local server: the socket options, the handshake auth,
// channel join, a sent message confirmed by its broadcast and an edit that comes back live.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { useChannelStore, type Channel } from '../stores/channelStore';
import { useMessageStore } from '../stores/messageStore';
import { emitMessageEdit } from './emitters';
import { configureRealtime } from './host';
import { resetRealtime } from './index';
import { sendMessage } from './messageSender';
import { connectRealm, setRealmConnectionOptions } from './realmConnection';
import { createFakeHost } from './testing/fakeSocket';

const devserverMain = join(dirname(fileURLToPath(import.meta.url)), '../../../devserver/dist/src/main.js');
const built = existsSync(devserverMain);
const START_DEADLINE_MS = 20_000;

interface Running {
  child: ChildProcess;
  realmUrl: string;
  adminPassword: string;
  dataDir: string;
}

function startDevserver(): Promise<Running> {
  const dataDir = mkdtempSync(join(tmpdir(), 'wrenhold-realtime-'));
  // Free ports for all three services: another local server may hold the media server's default one.
  const child = spawn(process.execPath, [devserverMain, '--realm-port', '0', '--central-port', '0', '--media-port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error(`the local server did not start within ${START_DEADLINE_MS} ms:\n${output}`));
    }, START_DEADLINE_MS);
    child.stderr?.on('data', (chunk) => (output += String(chunk)));
    child.stdout?.on('data', (chunk) => {
      output += String(chunk);
      if (!output.includes('[devserver] ready')) return;
      clearTimeout(timer);
      const realmUrl = /realm listening on (\S+)/.exec(output)?.[1];
      const adminPassword = /password "([^"]+)"/.exec(output)?.[1];
      if (!realmUrl || !adminPassword) reject(new Error(`unexpected start output:\n${output}`));
      else resolve({ child, realmUrl, adminPassword, dataDir });
    });
    child.on('exit', (code) => reject(new Error(`the local server exited (${code}):\n${output}`)));
  });
}

describe.skipIf(!built)('realtime against the local server (devserver/dist; built by ./wrenhold test)', () => {
  let server: Running;

  beforeAll(async () => {
    server = await startDevserver();
  }, START_DEADLINE_MS + 5_000);

  afterAll(() => {
    resetRealtime();
    configureRealtime(null);
    server?.child.kill();
    if (server) rmSync(server.dataDir, { recursive: true, force: true });
  });

  it('connects, sends a message that its broadcast confirms, and sees its edit', async () => {
    const login = await fetch(`${server.realmUrl}/api/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username: 'admin', password: server.adminPassword }),
    });
    expect(login.status).toBe(200);
    const { token, user } = (await login.json()) as { token: string; user: { id: number; username: string } };
    const channels = (await (await fetch(`${server.realmUrl}/api/channels`, { headers: { Authorization: `Bearer ${token}` } })).json()) as Channel[];
    const general = channels.find((channel) => channel.name === 'general')!;

    const host = createFakeHost({
      user: { id: String(user.id), username: user.username, centralAccount: false },
      realmUserId: String(user.id),
      tokens: { [server.realmUrl]: token },
      activeRealm: server.realmUrl,
      joined: [server.realmUrl],
    });
    setRealmConnectionOptions({ pageIsSecure: () => false, playSound: () => undefined, windowAttended: () => true });
    configureRealtime(host);
    useChannelStore.getState().setChannels(channels);
    useChannelStore.getState().setActiveChannelId(String(general.id));
    connectRealm(server.realmUrl);
    await vi.waitFor(() => expect(host.setRealmStatus).toHaveBeenLastCalledWith(server.realmUrl, 'connected'), { timeout: 8_000 });

    const nonce = sendMessage({ channelId: String(general.id), content: 'hello from the realtime test' }, { userId: String(user.id), username: user.username });
    const list = () => useMessageStore.getState().messagesByChannel[String(general.id)] ?? [];
    await vi.waitFor(() => expect(list()[0]?.status).toBeUndefined(), { timeout: 8_000 });
    expect(list()).toHaveLength(1);
    expect(list()[0]).toMatchObject({ client_nonce: nonce, content: 'hello from the realtime test', user_id: user.id });
    expect(typeof list()[0].id).toBe('number');

    emitMessageEdit(list()[0].id, 'edited live');
    await vi.waitFor(() => expect(list()[0]).toMatchObject({ content: 'edited live', edited: 1 }), { timeout: 8_000 });
  }, 30_000);

  it('a refused handshake token reaches the refused-token rule', async () => {
    resetRealtime();
    const host = createFakeHost({
      user: { id: 'c1', username: 'wren', centralAccount: true },
      tokens: { [server.realmUrl]: 'not-a-token' },
      activeRealm: server.realmUrl,
      joined: [server.realmUrl],
    });
    configureRealtime(host);
    connectRealm(server.realmUrl);
    await vi.waitFor(() => expect(host.exchangeCentralToken).toHaveBeenCalledWith(server.realmUrl), { timeout: 8_000 });
    expect(host.removeRealm).not.toHaveBeenCalled();
  }, 15_000);
});
