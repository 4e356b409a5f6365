import type { Socket } from 'socket.io';
import type { z } from 'zod';
import { HttpError } from '../../shared/http-error.js';
import { tryParse } from '../../shared/validate.js';
import { loadMember, Member } from '../access.js';
import type { RealmContext } from '../context.js';
import { findUserById } from '../store/users.js';

type Ack = (answer: unknown) => void;

/** Thrown inside handlers for a refusal the sender should see. */
export class SocketRefusal extends Error {}

/**
 * Wraps a socket event: validates the payload, reloads the sender's membership (rights may have changed
 * since connecting), and turns every refusal or fault into an answer instead of an exception.
 */
export function onEvent<S extends z.ZodType>(
  ctx: RealmContext,
  socket: Socket,
  event: string,
  schema: S,
  handle: (payload: z.infer<S>, member: Member) => unknown | Promise<unknown>,
): void {
  socket.on(event, async (...args: unknown[]) => {
    const ack = typeof args[args.length - 1] === 'function' ? (args.pop() as Ack) : undefined;
    const refuse = (error: string) => {
      if (ack) ack({ ok: false, error });
      else socket.emit('error', { event, error });
    };
    try {
      const parsed = tryParse(schema, args[0]);
      if (!parsed.ok) return refuse(parsed.error);
      const user = findUserById(ctx.db, socket.data.userId as number);
      if (!user || user.left_at !== null || user.banned) {
        refuse('Removed from server');
        socket.disconnect(true);
        return;
      }
      const answer = await handle(parsed.data, loadMember(ctx.db, user));
      if (ack) ack(answer ?? { ok: true });
    } catch (error) {
      if (error instanceof SocketRefusal || error instanceof HttpError) return refuse(error.message);
      ctx.logger.error(`socket event ${event} failed: ${(error as Error).message}`);
      refuse('Internal server error');
    }
  });
}
