// The content security policy as header and meta-tag text, read from the one definition
// in contentSecurityPolicy.json. Node code only: the build, the dev and preview servers
// and the end-to-end servers use it; the desktop shell's build reads the same JSON.
import { readFileSync } from 'node:fs';

// Directives in name order: the desktop shell's build writes them in that order too, so
// both produce the same text and the shell sees its own tag already in the page.
const directives = Object.entries(JSON.parse(readFileSync(new URL('./contentSecurityPolicy.json', import.meta.url), 'utf8')))
  .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));

// A <meta http-equiv> policy cannot carry these; browsers ignore them there.
export const HEADER_ONLY_DIRECTIVES = ['frame-ancestors', 'report-uri', 'report-to', 'sandbox'];

function serialize(entries) {
  return entries.map(([name, sources]) => [name, ...sources].join(' ')).join('; ');
}

/**
 * The Content-Security-Policy header value. The dev server passes `devServerNonce`: its
 * own injected script and style tags carry that nonce, and its client starts a blob:
 * worker to find the server again after a restart. The client's code gets neither.
 */
export function policyHeader({ devServerNonce } = {}) {
  if (!devServerNonce) return serialize(directives);
  const devServerAdds = {
    'script-src': [`'nonce-${devServerNonce}'`],
    'style-src': [`'nonce-${devServerNonce}'`],
    'worker-src': ['blob:'],
  };
  return serialize(directives.map(([name, sources]) => [name, [...sources, ...(devServerAdds[name] ?? [])]]));
}

/** The same policy less what only a header can carry, for a <meta http-equiv> tag. */
export function policyMetaContent() {
  return serialize(directives.filter(([name]) => !HEADER_ONLY_DIRECTIVES.includes(name)));
}

/** The tag, ready to go first in the document's head. Policy text holds no double quote. */
export function policyMetaTag() {
  return `<meta http-equiv="Content-Security-Policy" content="${policyMetaContent()}" />`;
}
