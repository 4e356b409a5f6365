import type { RealmContext } from '../context.js';
import { graceFromEnv } from './grace.js';
import { type RemovalReason, VoiceService } from './service.js';

const services = new WeakMap<RealmContext, VoiceService>();

/** The realm's one voice service, made on first use. */
export function voiceOf(ctx: RealmContext): VoiceService {
  let service = services.get(ctx);
  if (!service) {
    service = new VoiceService(ctx, graceFromEnv(process.env));
    services.set(ctx, service);
  }
  return service;
}

/** A member removed from the realm leaves voice at once, told why. */
export function endVoiceOnRemoval(ctx: RealmContext, userId: number, reason: Extract<RemovalReason, 'kicked' | 'banned'>, message: string): void {
  voiceOf(ctx).remove(userId, reason, message);
}
