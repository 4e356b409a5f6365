// A stand-in for the network in unit tests: handlers by "METHOD url" (full URL, query left out),
// every request recorded. Unknown requests answer 404 like a service would.
import { readRequestHeader, setHttpTransportForTest, transportAnswer, transportNetworkError, type HttpRequestConfig } from '../api/httpClient';

export interface StubCall {
  method: string;
  url: string;
  authorization: string | null;
  body: unknown;
  config: HttpRequestConfig;
}

export type StubHandler = (call: StubCall) => unknown;

export function stubHttp(handlers: Record<string, StubHandler>) {
  const calls: StubCall[] = [];
  setHttpTransportForTest(async (config) => {
    const url = new URL(config.url ?? '', config.baseURL || undefined).toString().replace(/\/$/, '').split('?')[0];
    const method = (config.method ?? 'get').toUpperCase();
    const body = typeof config.data === 'string' ? JSON.parse(config.data) : config.data;
    const call = { method, url, authorization: readRequestHeader(config, 'Authorization'), body, config };
    calls.push(call);
    const handler = handlers[`${method} ${url}`];
    if (!handler) return transportAnswer(config, 404, { error: 'Not found' });
    const answer = await handler(call);
    if (answer === NETWORK_DOWN) return transportNetworkError(config);
    if (answer instanceof StubStatus) return transportAnswer(config, answer.status, answer.body);
    return transportAnswer(config, 200, answer);
  });
  return {
    calls,
    count: (key: string) => calls.filter((call) => `${call.method} ${call.url}` === key).length,
    stop: () => setHttpTransportForTest(null),
  };
}

export const NETWORK_DOWN = Symbol('network down');

export class StubStatus {
  constructor(
    public status: number,
    public body: unknown,
  ) {}
}

export const status = (code: number, body: unknown = {}) => new StubStatus(code, body);

/** An unsigned token with the given payload: enough for code that only reads the payload. */
export function fakeJwt(payload: Record<string, unknown>): string {
  const encode = (value: unknown) => btoa(JSON.stringify(value)).replace(/=+$/, '').replace(/\+/g, '-').replace(/\//g, '_');
  return `${encode({ alg: 'none' })}.${encode(payload)}.signature`;
}
