import { ChildProcess, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { io, Socket } from 'socket.io-client';

const mainScript = join(dirname(fileURLToPath(import.meta.url)), '..', 'src', 'main.js');

export interface TestServer {
  centralUrl: string;
  realmUrl: string;
  dataDir: string;
  adminPassword: string | null;
  ownerSetupToken: string | null;
  output: () => string;
  isRunning: () => boolean;
  /** Stops the process; the data folder is removed unless it is kept for a restart. */
  stop: (options?: { keepData?: boolean }) => Promise<void>;
}

/** Starts the built devserver as its own process on free loopback ports with a fresh data folder. */
export async function startServer(options: { admin?: boolean; quiet?: boolean; dataDir?: string } = {}): Promise<TestServer> {
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), 'wrenhold-devserver-test-'));
  const args = [mainScript, '--central-port', '0', '--realm-port', '0', '--media-port', '0', '--data-dir', dataDir];
  if (options.quiet !== false) args.push('--quiet');
  if (options.admin === false) args.push('--no-admin');
  const child: ChildProcess = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout!.on('data', (chunk) => (output += chunk));
  child.stderr!.on('data', (chunk) => (output += chunk));
  let exited = false;
  child.on('exit', () => (exited = true));

  const deadline = Date.now() + 20_000;
  while (!output.includes('[devserver] ready')) {
    if (exited) throw new Error(`devserver exited during start:\n${output}`);
    if (Date.now() > deadline) {
      child.kill('SIGKILL');
      throw new Error(`devserver did not start in time:\n${output}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const find = (pattern: RegExp) => pattern.exec(output)?.[1] ?? null;
  return {
    centralUrl: find(/central listening on (\S+)/)!,
    realmUrl: find(/realm listening on (\S+)/)!,
    dataDir,
    adminPassword: find(/password "([^"]+)"/),
    ownerSetupToken: find(/owner setup token: (\S+)/),
    output: () => output,
    isRunning: () => !exited,
    stop: async (stopOptions = {}) => {
      if (!exited) {
        const done = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        await Promise.race([done, new Promise((resolve) => setTimeout(resolve, 5000))]);
        if (!exited) child.kill('SIGKILL');
      }
      if (!stopOptions.keepData) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export interface Answer<T = any> {
  status: number;
  body: T;
  headers: Headers;
}

export interface RequestOptions {
  token?: string | null;
  body?: unknown;
  /** Sent as is, for requests that must not be valid JSON. */
  rawBody?: string | FormData;
  headers?: Record<string, string>;
}

export async function request<T = any>(baseUrl: string, method: string, path: string, options: RequestOptions = {}): Promise<Answer<T>> {
  const headers: Record<string, string> = { ...options.headers };
  if (options.token) headers.authorization = `Bearer ${options.token}`;
  let body: string | FormData | undefined = options.rawBody;
  if (options.body !== undefined) {
    headers['content-type'] = 'application/json';
    body = JSON.stringify(options.body);
  }
  const response = await fetch(baseUrl + path, { method, headers, body });
  const text = await response.text();
  let parsed: unknown = text;
  try {
    parsed = text ? JSON.parse(text) : null;
  } catch {
    // Non-JSON answers (uploaded files) stay text.
  }
  return { status: response.status, body: parsed as T, headers: response.headers };
}

let userCounter = 0;

export async function registerLocalUser(server: TestServer, prefix = 'user'): Promise<{ token: string; user: any; username: string }> {
  const username = `${prefix}_${process.pid % 1000}_${++userCounter}`;
  const answer = await request(server.realmUrl, 'POST', '/api/auth/register', { body: { username, password: 'secret-pass' } });
  if (answer.status !== 200) throw new Error(`register failed: ${answer.status} ${JSON.stringify(answer.body)}`);
  return { token: answer.body.token, user: answer.body.user, username };
}

export async function loginAdmin(server: TestServer): Promise<{ token: string; user: any }> {
  const answer = await request(server.realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: server.adminPassword } });
  if (answer.status !== 200) throw new Error(`admin login failed: ${answer.status}`);
  return answer.body;
}

export async function channelByName(server: TestServer, token: string, name: string): Promise<any> {
  const channels = (await request(server.realmUrl, 'GET', '/api/channels', { token })).body as any[];
  const channel = channels.find((entry) => entry.name === name);
  if (!channel) throw new Error(`channel ${name} not visible`);
  return channel;
}

const openSockets = new Set<Socket>();

export function connectSocket(url: string, token: string | null): Promise<Socket> {
  const socket = io(url, { path: '/socket.io', transports: ['websocket'], auth: { token, clientType: 'desktop' }, reconnection: false, forceNew: true });
  openSockets.add(socket);
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', (error) => {
      socket.close();
      reject(error);
    });
  });
}

export function closeSockets(): void {
  for (const socket of openSockets) socket.close();
  openSockets.clear();
}

/** Resolves with the first event payload that matches, or rejects after the timeout. */
export function nextEvent<T = any>(socket: Socket, event: string, match: (payload: T) => boolean = () => true, timeoutMs = 5000): Promise<T> {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      socket.off(event, listener);
      reject(new Error(`no ${event} within ${timeoutMs} ms`));
    }, timeoutMs);
    const listener = (payload: T) => {
      if (!match(payload)) return;
      clearTimeout(timer);
      socket.off(event, listener);
      resolve(payload);
    };
    socket.on(event, listener);
  });
}

export function emitWithAck<T = any>(socket: Socket, event: string, payload?: unknown): Promise<T> {
  return socket.timeout(5000).emitWithAck(event, payload) as Promise<T>;
}
