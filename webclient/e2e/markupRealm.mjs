// What the markup tests need on the local realm, made through its REST API: an emote of the
// realm, image uploads and a message that uses them, sent by the admin on the realm socket.
import { deflateSync, crc32 } from 'node:zlib';
import { connectMember, MEMBER_DEADLINE_MS, realmApi } from './realmMember.mjs';

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const sum = Buffer.alloc(4);
  sum.writeUInt32BE(crc32(body) >>> 0);
  return Buffer.concat([length, body, sum]);
}

/** A `width` x `height` PNG of two colours in diagonal stripes, so that a screenshot shows it. */
export function stripedPng(width, height, [r1, g1, b1], [r2, g2, b2]) {
  const rows = [];
  for (let y = 0; y < height; y += 1) {
    const row = Buffer.alloc(1 + width * 3);
    for (let x = 0; x < width; x += 1) {
      const first = Math.floor((x + y) / 16) % 2 === 0;
      row.set(first ? [r1, g1, b1] : [r2, g2, b2], 1 + x * 3);
    }
    rows.push(row);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header), chunk('IDAT', deflateSync(Buffer.concat(rows))), chunk('IEND', Buffer.alloc(0))]);
}

async function upload(realmUrl, token, path, fields, name, bytes) {
  const form = new FormData();
  for (const [key, value] of Object.entries(fields)) form.append(key, value);
  form.append('file', new Blob([bytes], { type: 'image/png' }), name);
  const response = await fetch(realmUrl + path, { method: 'POST', headers: { authorization: `Bearer ${token}` }, body: form, signal: AbortSignal.timeout(MEMBER_DEADLINE_MS) });
  const answer = await response.json().catch(() => null);
  if (!response.ok) throw new Error(`POST ${path}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

/** Signs the realm's admin in; returns its token, the channels by name and a connected socket. */
export async function realmAdmin(realm) {
  const { token } = await realmApi(realm.realmUrl, 'POST', '/api/auth/login', { body: { username: 'admin', password: realm.adminPassword } });
  const channels = Object.fromEntries((await realmApi(realm.realmUrl, 'GET', '/api/channels', { token })).map((channel) => [channel.name, channel]));
  const socket = await connectMember(realm.realmUrl, token);
  return { token, channels, socket, close: () => socket.close() };
}

/** Adds the emote `name` to the realm (an admin right). */
export const addRealmEmote = (realm, admin, name) =>
  upload(realm.realmUrl, admin.token, `/api/expressions?type=emotes&name=${encodeURIComponent(name)}`, {}, `${name}.png`, stripedPng(64, 64, [245, 158, 11], [124, 58, 237]));

/** Uploads a chat image to `channel`; the answer is the attachment to send. */
export const uploadChatImage = (realm, admin, channel, name, colours) =>
  upload(realm.realmUrl, admin.token, '/api/uploads/chat', { channelId: String(channel.id) }, name, stripedPng(320, 200, ...colours));

/** Sends a message as the admin and resolves with the realm's answer. */
export async function sendAsAdmin(admin, payload) {
  const answer = await admin.socket.timeout(MEMBER_DEADLINE_MS).emitWithAck('message:send', { attachments: [], ...payload });
  if (!answer?.ok) throw new Error(`the admin's message was refused: ${JSON.stringify(answer)}`);
  return answer.message;
}
