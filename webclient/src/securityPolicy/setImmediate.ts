// Stands in for the `setimmediate` package inside the zip library. That package turns a
// string argument into code with `new Function`, which the content security policy
// forbids; the zip library only ever passes functions. A message channel gives the same
// "after the current task, before timers" ordering without the 4 ms clamp of setTimeout.
type Task = () => void;

const queue: Task[] = [];
let channel: MessageChannel | null = null;

function runQueued(): void {
  const task = queue.shift();
  if (queue.length > 0) channel?.port2.postMessage(null);
  task?.();
}

function setImmediateShim(callback: (...args: unknown[]) => void, ...args: unknown[]): number {
  if (typeof callback !== 'function') throw new TypeError('setImmediate needs a function');
  if (!channel) {
    channel = new MessageChannel();
    channel.port1.onmessage = runQueued;
  }
  queue.push(() => callback(...args));
  if (queue.length === 1) channel.port2.postMessage(null);
  return queue.length;
}

const host = globalThis as { setImmediate?: unknown };
if (typeof host.setImmediate !== 'function') host.setImmediate = setImmediateShim;

export {};
