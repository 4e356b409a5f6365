// Origin of Wrenhold Central, fixed at build time (VITE_WRENHOLD_AUTH_BASE).
export const DEFAULT_AUTH_BASE: string = import.meta.env.VITE_WRENHOLD_AUTH_BASE ?? 'http://localhost:3001';

export const AUTH_BASE: string = DEFAULT_AUTH_BASE.replace(/\/+$/, '');
