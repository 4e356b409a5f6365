import type { Socket } from 'socket.io';
import { RateLimiter, RateRule } from '../../shared/rate-limiter.js';

/**
 * Per user, across all their sockets. Messages cover sending, editing, deleting and reacting; typing
 * its start and stop; every event, whatever it is, also counts against the general rule. The excess
 * is answered at once without touching the database, so one member's flood does not hold up others.
 */
export const SOCKET_RATE_RULES = {
  message: { burst: 30, perSecond: 5 },
  typing: { burst: 10, perSecond: 2 },
  any: { burst: 100, perSecond: 50 },
} satisfies Record<string, RateRule>;

export const TOO_FAST = 'You are doing that too fast. Wait a moment and try again.';

export interface SocketRateLimits {
  message: RateLimiter;
  typing: RateLimiter;
  any: RateLimiter;
}

export function createSocketRateLimits(): SocketRateLimits {
  return {
    message: new RateLimiter(SOCKET_RATE_RULES.message),
    typing: new RateLimiter(SOCKET_RATE_RULES.typing),
    any: new RateLimiter(SOCKET_RATE_RULES.any),
  };
}

function ruleFor(event: string): 'message' | 'typing' | null {
  if (event.startsWith('message:')) return 'message';
  if (event.startsWith('typing:')) return 'typing';
  return null;
}

/** Refuses events over the sender's limits before any handler sees them. */
export function limitSocketEvents(socket: Socket, limits: SocketRateLimits): void {
  socket.use((packet, next) => {
    const [event] = packet;
    const key = String(socket.data.userId);
    const rule = ruleFor(String(event));
    if (limits.any.take(key) && (rule === null || limits[rule].take(key))) return next();
    const ack = packet[packet.length - 1];
    if (typeof ack === 'function') ack({ ok: false, error: TOO_FAST });
    else socket.emit('error', { event, error: TOO_FAST });
  });
}
