// A second member of the local realm, driven from Node: its REST calls and its realm socket,
// for tests that need someone on the other end of the chat.
import { io } from 'socket.io-client';

export const MEMBER_DEADLINE_MS = 10_000;

/** One REST call as `token` (or none); a refusal throws with the realm's answer. */
export async function realmApi(realmUrl, method, path, { token, body } = {}) {
  const headers = { ...(token ? { authorization: `Bearer ${token}` } : {}), ...(body ? { 'content-type': 'application/json' } : {}) };
  const response = await fetch(realmUrl + path, { method, headers, body: body ? JSON.stringify(body) : undefined, signal: AbortSignal.timeout(MEMBER_DEADLINE_MS) });
  const answer = await response.json().catch(() => null);
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

/** The member's realm socket, connected, or a failure within the deadline. */
export function connectMember(realmUrl, token) {
  const socket = io(realmUrl, { path: '/socket.io', transports: ['websocket'], auth: { token, clientType: 'desktop' }, reconnection: false, forceNew: true });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => (socket.close(), reject(new Error('the second member could not connect in time'))), MEMBER_DEADLINE_MS);
    socket.once('connect', () => (clearTimeout(timer), resolve(socket)));
    socket.once('connect_error', (error) => (clearTimeout(timer), socket.close(), reject(error)));
  });
}

/** The first `event` whose payload matches, or a failure naming what never came. */
export function nextEvent(socket, event, match = () => true, what = event) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => (socket.off(event, listener), reject(new Error(`the second member never received ${what}`))), MEMBER_DEADLINE_MS);
    const listener = (payload) => {
      if (!match(payload)) return;
      clearTimeout(timer);
      socket.off(event, listener);
      resolve(payload);
    };
    socket.on(event, listener);
  });
}
