// The control client against tiny fake control servers: whatever the program
// on the other end does, a request settles quickly and says why.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { control, ControlError } from './control-client.mjs';

let dir;
before(() => { dir = mkdtempSync(path.join(os.tmpdir(), 'wrenhold-control-')); });
after(() => rmSync(dir, { recursive: true, force: true }));

// A control server that reacts to each request line with `behave(socket, line)`.
async function fakeControlServer(name, behave) {
  const socketPath = path.join(dir, `${name}.sock`);
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    let buffer = '';
    socket.setEncoding('utf8');
    socket.on('data', (data) => {
      buffer += data;
      const end = buffer.indexOf('\n');
      if (end >= 0) behave(socket, buffer.slice(0, end));
    });
  });
  await new Promise((resolve) => server.listen(socketPath, resolve));
  return {
    socketPath,
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

const TIMEOUT_MS = 300;
// Far below any per-test limit, far above the time a settled request needs.
const FAST_ENOUGH_MS = 3000;

const failures = [
  {
    name: 'the program closes the socket without answering (it quit)',
    behave: (socket) => socket.end(),
    reason: 'closed',
    message: /control request "eval": the socket closed before an answer came/,
  },
  {
    name: 'the program closes after half an answer',
    behave: (socket) => socket.end('{"result":'),
    reason: 'closed',
    message: /socket closed/,
  },
  {
    name: 'the program never answers',
    behave: () => {},
    reason: 'timeout',
    message: new RegExp(`control request "eval": no answer within ${TIMEOUT_MS} ms`),
  },
  {
    name: 'the program answers with something that is not JSON',
    behave: (socket) => socket.write('not json\n'),
    reason: 'bad-answer',
    message: /the answer is not JSON: not json/,
  },
  {
    name: 'the program exits while the request waits',
    behave: () => {},
    abortAfterMs: 50,
    reason: 'aborted',
    message: /control request "eval": the desktop program exited/,
  },
];

describe('control requests that get no answer', () => {
  for (const { name, behave, reason, message, abortAfterMs } of failures) {
    it(`fail fast when ${name}`, async () => {
      const server = await fakeControlServer(reason, behave);
      const gone = new AbortController();
      if (abortAfterMs !== undefined) setTimeout(() => gone.abort('the desktop program exited'), abortAfterMs);
      const started = Date.now();
      try {
        const error = await control(server.socketPath, { op: 'eval', js: '0' }, { timeout: TIMEOUT_MS, signal: gone.signal })
          .then(() => assert.fail('the request resolved'), (caught) => caught);
        assert.ok(error instanceof ControlError, `not a ControlError: ${error}`);
        assert.equal(error.reason, reason);
        assert.match(error.message, message);
        assert.ok(Date.now() - started < FAST_ENOUGH_MS, `took ${Date.now() - started} ms`);
      } finally {
        await server.close();
      }
    });
  }

  it('fail at once when nothing listens on the socket', async () => {
    const error = await control(path.join(dir, 'nobody.sock'), { op: 'window' }, { timeout: TIMEOUT_MS })
      .then(() => assert.fail('the request resolved'), (caught) => caught);
    assert.equal(error.reason, 'failed');
    assert.match(error.message, /control request "window": .*ENOENT/);
  });

  it('fail at once when the program is already gone', async () => {
    const server = await fakeControlServer('gone', (socket) => socket.write('{"ok":true}\n'));
    try {
      const error = await control(server.socketPath, { op: 'window' }, { signal: AbortSignal.abort('exited') })
        .then(() => assert.fail('the request resolved'), (caught) => caught);
      assert.equal(error.reason, 'aborted');
    } finally {
      await server.close();
    }
  });
});

it('an answer written in pieces resolves to the parsed first line', async () => {
  const server = await fakeControlServer('pieces', (socket, line) => {
    const { op } = JSON.parse(line);
    socket.write('{"echo":');
    setTimeout(() => socket.write(`${JSON.stringify(op)}}\n{"extra":1}\n`), 20);
  });
  try {
    assert.deepEqual(await control(server.socketPath, { op: 'window' }, { timeout: FAST_ENOUGH_MS }), { echo: 'window' });
  } finally {
    await server.close();
  }
});
