const MODULE_LOAD_MARKERS = [
  'dynamically imported module',
  'failed to fetch dynamically imported module',
  'error loading dynamically imported module',
  'loading module was blocked',
  'chunkloaderror',
  'loading chunk',
  'disallowed mime type',
];

export function errorMessageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  return '';
}

/** The errors browsers raise when a lazily loaded script is missing or stale. */
export function isModuleLoadError(error: unknown): boolean {
  const message = errorMessageOf(error).toLowerCase();
  return MODULE_LOAD_MARKERS.some((marker) => message.includes(marker));
}
