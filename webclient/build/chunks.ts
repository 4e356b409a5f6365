// Module split of the client: a vendor chunk (UI framework and router), a shared
// application chunk (stores, translations, sounds and the service/bridge layers) and
// the entry bundle with everything else. Lazily imported screens and settings pages keep
// their own chunks.

const VENDOR_PACKAGES = ['react', 'react-dom', 'scheduler', 'react-router', 'cookie', 'set-cookie-parser'];
const SHARED_PACKAGES = ['zustand', 'i18next', 'react-i18next', 'html-parse-stringify', 'void-elements', 'use-sync-external-store'];
const SHARED_SOURCE_FOLDERS = ['/src/stores/', '/src/settings/', '/src/i18n/', '/src/features/sounds/', '/src/storage/', '/src/bridge/', '/src/api/', '/src/features/version/compareVersions'];
// Every feature area's texts travel with the shared translations.
const AREA_TEXTS = /\/src\/features\/[^/]+\/locales\//;

function packageOf(id: string): string | null {
  const marker = '/node_modules/';
  const at = id.lastIndexOf(marker);
  if (at < 0) return null;
  const rest = id.slice(at + marker.length).split('/');
  return rest[0].startsWith('@') ? `${rest[0]}/${rest[1]}` : rest[0];
}

export function chunkFor(id: string): string | undefined {
  const normalized = id.replace(/\\/g, '/');
  const pkg = packageOf(normalized);
  if (pkg) {
    if (VENDOR_PACKAGES.includes(pkg)) return 'vendor';
    if (SHARED_PACKAGES.includes(pkg)) return 'app-shared';
    return undefined;
  }
  if (SHARED_SOURCE_FOLDERS.some((folder) => normalized.includes(folder)) || AREA_TEXTS.test(normalized)) return 'app-shared';
  return undefined;
}
