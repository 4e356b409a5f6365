// The client side of the desktop program's test-control socket: one JSON line
// out, one JSON line back. A request always settles: with the answer, or with a
// ControlError once the deadline passes, the socket closes or fails, or the
// caller's signal fires (the program has exited). A suite must never wait for
// an answer that cannot come.
import net from 'node:net';

export const DEFAULT_CONTROL_TIMEOUT_MS = 10000;

export class ControlError extends Error {
  /** @param {'timeout' | 'closed' | 'failed' | 'aborted' | 'bad-answer'} reason */
  constructor(reason, message, options) {
    super(message, options);
    this.name = 'ControlError';
    this.reason = reason;
  }
}

function describeRequest(request) {
  return typeof request?.op === 'string' ? `control request "${request.op}"` : 'control request';
}

export function control(socketPath, request, { timeout = DEFAULT_CONTROL_TIMEOUT_MS, signal } = {}) {
  const what = describeRequest(request);
  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      reject(new ControlError('aborted', `${what}: ${signal.reason ?? 'aborted'}`));
      return;
    }
    let settled = false;
    let buffer = '';
    const socket = net.createConnection(socketPath);
    const onAbort = () => settle(new ControlError('aborted', `${what}: ${signal.reason ?? 'aborted'}`));
    const timer = setTimeout(
      () => settle(new ControlError('timeout', `${what}: no answer within ${timeout} ms`)),
      timeout,
    );

    function settle(error, answer) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      signal?.removeEventListener('abort', onAbort);
      if (error) {
        socket.destroy();
        reject(error);
      } else {
        socket.end();
        resolve(answer);
      }
    }

    signal?.addEventListener('abort', onAbort, { once: true });
    socket.setEncoding('utf8');
    socket.on('connect', () => socket.write(`${JSON.stringify(request)}\n`));
    socket.on('data', (data) => {
      buffer += data;
      const end = buffer.indexOf('\n');
      if (end < 0) return;
      const line = buffer.slice(0, end);
      try {
        settle(null, JSON.parse(line));
      } catch (error) {
        settle(new ControlError('bad-answer', `${what}: the answer is not JSON: ${line.slice(0, 200)}`, { cause: error }));
      }
    });
    socket.on('error', (error) => settle(new ControlError('failed', `${what}: ${error.message}`, { cause: error })));
    // 'close' follows 'error' too; settle() keeps the more precise of the two.
    socket.on('close', () => settle(new ControlError('closed', `${what}: the socket closed before an answer came`)));
  });
}
