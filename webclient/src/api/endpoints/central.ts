import { authApi } from '../centralClient';

type Params = Record<string, unknown>;

/** Shorthands on Wrenhold Central that hand back the response body. */
export const central = {
  get: async <T = unknown>(path: string, params?: Params): Promise<T> => (await authApi.get<T>(path, { params })).data,
  post: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await authApi.post<T>(path, body ?? {})).data,
  put: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await authApi.put<T>(path, body ?? {})).data,
  patch: async <T = unknown>(path: string, body?: unknown): Promise<T> => (await authApi.patch<T>(path, body ?? {})).data,
  delete: async <T = unknown>(path: string, params?: Params): Promise<T> => (await authApi.delete<T>(path, { params })).data,
  upload: async <T = unknown>(path: string, form: FormData): Promise<T> => (await authApi.post<T>(path, form)).data,
};

export const id = (value: string | number) => encodeURIComponent(String(value));
