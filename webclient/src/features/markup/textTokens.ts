// Splits a run of unformatted text into emote codes, attachment placeholders and the text
// between them, and tells whether the run holds anything besides codes, addresses and
// blanks (which decides the size of its emotes).
import { codesOutsideAddresses } from './codeScopes';
import type { AnyEmoteCode } from './emoteCodes';
import { safeHttpUrl } from './links';

export type TextToken = { type: 'text'; text: string } | { type: 'code'; code: AnyEmoteCode } | { type: 'placeholder'; index: number; raw: string };

const PLACEHOLDER = /<\??img(\d{1,4})>/g;

function placeholders(text: string): TextToken[] {
  const tokens: TextToken[] = [];
  let at = 0;
  for (const match of text.matchAll(PLACEHOLDER)) {
    const start = match.index ?? 0;
    if (start > at) tokens.push({ type: 'text', text: text.slice(at, start) });
    tokens.push({ type: 'placeholder', index: Number(match[1]), raw: match[0] });
    at = start + match[0].length;
  }
  if (at < text.length) tokens.push({ type: 'text', text: text.slice(at) });
  return tokens;
}

export function tokenizeText(text: string): TextToken[] {
  const tokens: TextToken[] = [];
  for (const piece of placeholders(text)) {
    if (piece.type !== 'text') {
      tokens.push(piece);
      continue;
    }
    let at = 0;
    // A code inside an address is part of the address: the link stays whole.
    for (const code of codesOutsideAddresses(piece.text)) {
      if (code.start > at) tokens.push({ type: 'text', text: piece.text.slice(at, code.start) });
      tokens.push({ type: 'code', code });
      at = code.end;
    }
    if (at < piece.text.length) tokens.push({ type: 'text', text: piece.text.slice(at) });
  }
  return tokens;
}

/** True when a text token holds a word that is not an http(s) address. */
export function holdsOtherContent(tokens: readonly TextToken[]): boolean {
  return tokens.some((token) => token.type === 'text' && token.text.split(/\s+/).some((word) => word !== '' && safeHttpUrl(word) === null));
}
