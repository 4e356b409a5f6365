// A reload that bypasses whatever the browser cached: drops service workers and Cache
// Storage, then loads the same path with a cache-busting query.
export async function clearCachesAndReload(): Promise<void> {
  try {
    const registrations = (await navigator.serviceWorker?.getRegistrations?.()) ?? [];
    await Promise.all(registrations.map((registration) => registration.unregister().catch(() => false)));
  } catch {
    // No service worker support: nothing to drop.
  }
  try {
    if (typeof caches !== 'undefined') {
      const names = await caches.keys();
      await Promise.all(names.map((name) => caches.delete(name)));
    }
  } catch {
    // Cache Storage may be unavailable on non-secure origins.
  }
  window.location.replace(`${window.location.pathname}?_v=${Date.now()}`);
}
