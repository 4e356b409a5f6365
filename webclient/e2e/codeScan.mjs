// Finds what the content security policy forbids in built files: code made from strings
// (eval, new Function, string timers) and inline script or style in documents.

const STRING_TO_CODE = [
  ['eval', /(?<![\w$.])eval\s*\(/],
  ['new Function', /\bnew\s+Function\s*\(/],
  ['Function called on a string', /(?<!new\s+)(?<![\w$.])Function\s*\(\s*["'`]/],
  ['a timer given a string', /(?<![\w$.])set(?:Timeout|Interval)\s*\(\s*["'`]/],
];

/** What turns strings into code in one script file; each finding with a little context. */
export function stringToCodeIn(source) {
  const found = [];
  for (const [what, pattern] of STRING_TO_CODE) {
    const match = pattern.exec(source);
    if (match) found.push(`${what}: …${source.slice(Math.max(0, match.index - 40), match.index + 40)}…`);
  }
  return found;
}

/** Inline script, inline handlers, javascript: URLs and inline style in one HTML document. */
export function inlineCodeIn(html) {
  const found = [];
  for (const [tag] of html.matchAll(/<script\b[^>]*>/gi)) {
    if (!/\bsrc\s*=/i.test(tag)) found.push(`inline script: ${tag}`);
  }
  for (const [attribute] of html.matchAll(/\son[a-z]+\s*=\s*["']?[^\s>]*/gi)) found.push(`inline handler: ${attribute.trim()}`);
  for (const [url] of html.matchAll(/javascript:[^"'\s>]*/gi)) found.push(`javascript: URL: ${url}`);
  if (/<style\b/i.test(html)) found.push('inline <style> element');
  for (const [attribute] of html.matchAll(/\sstyle\s*=\s*["'][^"']*/gi)) found.push(`style attribute: ${attribute.trim()}`);
  return found;
}
