// The one module that knows the HTTP library. Everything else makes clients here and reads
// failures through `httpFailure`, so a library swap or a cross-cutting change touches one file.
import axios, { AxiosHeaders, type AxiosAdapter, type AxiosInstance, type InternalAxiosRequestConfig } from 'axios';

export type HttpClient = AxiosInstance;
export type HttpRequestConfig = InternalAxiosRequestConfig;
export type HttpTransport = AxiosAdapter;

let transportOverride: HttpTransport | null = null;

/** Tests replace the network with a function that answers each request. */
export function setHttpTransportForTest(transport: HttpTransport | null): void {
  transportOverride = transport;
}

const transport: HttpTransport = (config) =>
  transportOverride ? transportOverride(config) : axios.getAdapter(['xhr', 'http', 'fetch'])(config);

export interface HttpClientOptions {
  baseURL?: string;
  timeoutMs?: number;
  headers?: Record<string, string>;
}

export function createHttpClient(options: HttpClientOptions = {}): HttpClient {
  return axios.create({
    baseURL: options.baseURL,
    timeout: options.timeoutMs,
    headers: options.headers,
    adapter: transport,
  });
}

/** Unauthenticated one-off requests with absolute URLs (server info, local sign-in, invites). */
export const plainHttp: HttpClient = createHttpClient();

export function setRequestHeader(config: HttpRequestConfig, name: string, value: string | null): void {
  const headers = AxiosHeaders.from(config.headers);
  if (value === null) headers.delete(name);
  else headers.set(name, value);
  config.headers = headers;
}

export function readRequestHeader(config: HttpRequestConfig | undefined, name: string): string | null {
  if (!config?.headers) return null;
  const value = AxiosHeaders.from(config.headers).get(name);
  return typeof value === 'string' ? value : null;
}

/** What a failed request tells the caller: no answer at all, or a status and the service's error body. */
export interface HttpFailure {
  /** 0 when nothing came back (network, CORS, timeout, blocked). */
  status: number;
  error: string | null;
  code: string | null;
  body: Record<string, unknown> | null;
  config: HttpRequestConfig | undefined;
}

export function httpFailure(thrown: unknown): HttpFailure | null {
  if (!axios.isAxiosError(thrown)) return null;
  const data = thrown.response?.data;
  const body = data && typeof data === 'object' && !Array.isArray(data) ? (data as Record<string, unknown>) : null;
  return {
    status: thrown.response?.status ?? 0,
    error: typeof body?.error === 'string' ? body.error : null,
    code: typeof body?.code === 'string' ? body.code : null,
    body,
    config: thrown.config,
  };
}

/** The service's own error text when it sent one, else the fallback. */
export function errorText(thrown: unknown, fallback: string): string {
  return httpFailure(thrown)?.error ?? fallback;
}

export function responseHeader(headers: unknown, name: string): string | null {
  const value = AxiosHeaders.from(headers as Record<string, string>).get(name);
  return typeof value === 'string' && value !== '' ? value : null;
}

/** Builds what a transport hands back for `config`: a response, or the library's error for a failing status. */
export function transportAnswer(config: HttpRequestConfig, status: number, data: unknown, headers: Record<string, string> = {}) {
  const response = { data, status, statusText: String(status), headers: AxiosHeaders.from(headers), config, request: {} };
  const valid = config.validateStatus ? config.validateStatus(status) : status >= 200 && status < 300;
  if (valid) return Promise.resolve(response);
  return Promise.reject(new axios.AxiosError(`Request failed with status code ${status}`, 'ERR_BAD_RESPONSE', config, {}, response));
}

/** A transport failure with no answer at all, as a dropped connection gives. */
export function transportNetworkError(config: HttpRequestConfig): Promise<never> {
  return Promise.reject(new axios.AxiosError('Network Error', 'ERR_NETWORK', config, {}));
}
