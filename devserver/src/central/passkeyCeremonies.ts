import { randomBytes, randomUUID, timingSafeEqual } from 'node:crypto';

/** Challenges and hosted-window flows live in memory for a few minutes; a restart forgets them. */
const CEREMONY_SECONDS = 5 * 60;
const HOSTED_FLOW_SECONDS = 10 * 60;

interface Expiring {
  expiresAt: number;
}

class ExpiringMap<Value extends Expiring> {
  private readonly entries = new Map<string, Value>();
  set(key: string, value: Value): void {
    this.sweep();
    this.entries.set(key, value);
  }
  get(key: string): Value | undefined {
    const value = this.entries.get(key);
    if (value && value.expiresAt <= Date.now()) {
      this.entries.delete(key);
      return undefined;
    }
    return value;
  }
  /** A challenge is used once: taking it removes it. */
  take(key: string): Value | undefined {
    const value = this.get(key);
    this.entries.delete(key);
    return value;
  }
  /** Entries not yet expired. */
  size(): number {
    this.sweep();
    return this.entries.size;
  }
  private sweep(): void {
    const now = Date.now();
    for (const [key, value] of this.entries) if (value.expiresAt <= now) this.entries.delete(key);
  }
}

export interface PendingChallenge extends Expiring {
  challenge: string;
  accountId: number;
  origin: string;
  deviceId: string | null;
}

export type HostedFlowStatus = 'pending' | 'complete' | 'failed';

export interface HostedFlow extends Expiring {
  id: string;
  secret: string;
  accountId: number;
  name: string;
  deviceId: string | null;
  status: HostedFlowStatus;
  error: string | null;
}

export class PasskeyCeremonies {
  readonly registrations = new ExpiringMap<PendingChallenge>();
  readonly logins = new ExpiringMap<PendingChallenge>();
  readonly hostedFlows = new ExpiringMap<HostedFlow>();

  static ceremonyExpiry(): number {
    return Date.now() + CEREMONY_SECONDS * 1000;
  }

  startHostedFlow(accountId: number, name: string, deviceId: string | null): HostedFlow {
    const flow: HostedFlow = {
      id: randomUUID(),
      secret: randomBytes(24).toString('base64url'),
      accountId,
      name,
      deviceId,
      status: 'pending',
      error: null,
      expiresAt: Date.now() + HOSTED_FLOW_SECONDS * 1000,
    };
    this.hostedFlows.set(flow.id, flow);
    return flow;
  }

  /** The flow a hosted page names, only with its secret. */
  openHostedFlow(flowId: string, secret: string): HostedFlow | null {
    const flow = this.hostedFlows.get(flowId);
    if (!flow || flow.status !== 'pending') return null;
    const given = Buffer.from(secret);
    const expected = Buffer.from(flow.secret);
    return given.length === expected.length && timingSafeEqual(given, expected) ? flow : null;
  }
}
