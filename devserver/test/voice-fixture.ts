import assert from 'node:assert/strict';
import type { Socket } from 'socket.io-client';
import { connectSocket, emitWithAck, registerLocalUser, request, type TestServer } from './harness.js';

const bit = (n: number) => 2 ** n;
export const RIGHT = {
  VIEW_CHANNELS: bit(0),
  SCREENSHARE: bit(11),
  CONNECT_TO_VOICE: bit(13),
  MOVE_VOICE_MEMBERS: bit(22),
  SERVER_DEAFEN_MEMBERS: bit(23),
  SERVER_MUTE_MEMBERS: bit(24),
};

export interface VoiceMember {
  token: string;
  user: any;
  username: string;
  socket: Socket;
}

/** A fresh member with a connected socket. */
export async function voiceMember(server: TestServer, prefix: string): Promise<VoiceMember> {
  const member = await registerLocalUser(server, prefix);
  return { ...member, socket: await connectSocket(server.realmUrl, member.token) };
}

export const joinVoice = (socket: Socket, channelId: number, switches: { muted?: boolean; deafened?: boolean } = {}) =>
  emitWithAck(socket, 'voice:join', { channelId, muted: false, deafened: false, ...switches });

/** A role holding `permissions` (bits) at `position`, handed to the user. */
export async function giveRole(server: TestServer, adminToken: string, userId: number, permissions: number, position = 1): Promise<any> {
  const role = await request(server.realmUrl, 'POST', '/api/admin/roles', { token: adminToken, body: { name: `r${userId}_${position}`, permissions, position } });
  assert.equal(role.status, 201, JSON.stringify(role.body));
  const assigned = await request(server.realmUrl, 'PUT', `/api/admin/users/${userId}/roles`, { token: adminToken, body: { roleIds: [role.body.id] } });
  assert.equal(assigned.status, 200, JSON.stringify(assigned.body));
  return role.body;
}

export async function newVoiceChannel(server: TestServer, adminToken: string, name: string): Promise<any> {
  const created = await request(server.realmUrl, 'POST', '/api/channels', { token: adminToken, body: { name, type: 'voice' } });
  assert.equal(created.status, 201, JSON.stringify(created.body));
  return created.body;
}

export async function setOverwrites(server: TestServer, adminToken: string, channelId: number, overwrites: { target_type: 'user' | 'role'; target_id: number; allow: number; deny: number }[]) {
  const put = await request(server.realmUrl, 'PUT', `/api/channels/${channelId}/permissions`, { token: adminToken, body: { overwrites } });
  assert.equal(put.status, 200, JSON.stringify(put.body));
}

/** Every payload of one event a socket receives, for checks that something did not arrive. */
export function record(socket: Socket, event: string): any[] {
  const seen: any[] = [];
  socket.on(event, (payload: any) => seen.push(payload));
  return seen;
}

/** Round trips through the server, so events sent before the call have arrived. */
export async function settle(...sockets: Socket[]): Promise<void> {
  for (const socket of sockets) await emitWithAck(socket, 'voice:ping', {});
}

export const idsOf = (users: any[]) => users.map((user) => user.id).sort((a, b) => a - b);
