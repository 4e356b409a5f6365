// Public files (sounds, badges, icons) sit next to index.html. Built scripts live one
// folder below it in assets/, so resolving against the script's own URL finds them from
// any base path and on any route; the dev server serves them from its base instead.
export function publicAssetUrl(relativePath: string): string {
  const encoded = relativePath.split('/').map(encodeURIComponent).join('/');
  if (import.meta.env.DEV || import.meta.env.MODE === 'test') return `${import.meta.env.BASE_URL}${encoded}`;
  // Built from a variable so the bundler does not treat it as a static asset reference.
  const fromScriptFolder = '../' + encoded;
  return new URL(fromScriptFolder, import.meta.url).href;
}
