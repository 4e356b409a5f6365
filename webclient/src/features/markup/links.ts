// Links in message text: markdown links with an http(s) address, bare http(s) addresses,
// and invite links of the service's own web host. Every pattern here has bounded
// repetition, so matching stays linear.
import { markupConfig } from './markupConfig';

/** `hidden`: an address holding characters a reader cannot see; drawn as text with them shown. */
export type LinkPiece = { type: 'text'; text: string } | { type: 'link'; url: string; label: string } | { type: 'hidden'; text: string };

// Zero-width characters, bidi controls and control characters: in an address they make the
// text a reader sees differ from the address that opens (a right-to-left override reverses it).
// eslint-disable-next-line no-control-regex
const HIDDEN_CHARACTER = /[\u0000-\u001f\u007f-\u009f\u200b-\u200f\u202a-\u202e\u2060-\u2064\u2066-\u2069\ufeff]/g;

/** The text with every hidden character written out as its code point, e.g. "[U+202E]". */
export function revealHidden(text: string): string {
  return text.replace(HIDDEN_CHARACTER, (char) => `[U+${char.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')}]`);
}

const holdsHidden = (text: string) => new RegExp(HIDDEN_CHARACTER.source).test(text);

// A label is short; an address of a markdown link stops at the next "[", so one attempt
// never rescans another's text.
const MAX_LABEL = 200;
const LINK_PATTERN = new RegExp(`\\[([^\\]\\n]{1,${MAX_LABEL}})\\]\\((https?://[^\\s<>"'\`()\\[\\]]+)\\)|https?://[^\\s<>"'\`]+`, 'gi');

/** The address when it is an absolute http(s) one, else null. */
export function safeHttpUrl(value: string): string | null {
  try {
    const url = new URL(value);
    return url.protocol === 'http:' || url.protocol === 'https:' ? url.href : null;
  } catch {
    return null;
  }
}

/** Splits a text run into plain text and links; addresses that do not parse stay text. */
export function splitLinks(text: string): LinkPiece[] {
  const pieces: LinkPiece[] = [];
  let at = 0;
  const pushText = (value: string) => {
    if (value === '') return;
    const last = pieces[pieces.length - 1];
    if (last?.type === 'text') last.text += value;
    else pieces.push({ type: 'text', text: value });
  };
  for (const match of text.matchAll(LINK_PATTERN)) {
    const start = match.index ?? 0;
    const address = match[2] ?? match[0];
    const url = safeHttpUrl(address);
    pushText(text.slice(at, start));
    if (holdsHidden(match[0])) pieces.push({ type: 'hidden', text: revealHidden(match[0]) });
    else if (url) pieces.push({ type: 'link', url: address, label: match[1] ?? address });
    else pushText(match[0]);
    at = start + match[0].length;
  }
  pushText(text.slice(at));
  return pieces;
}

/** Every address of the text, in order (markdown link targets included). */
export function findAddresses(text: string): string[] {
  return splitLinks(text).flatMap((piece) => (piece.type === 'link' ? [piece.url] : []));
}

const INVITE_PATH = /^\/(?:app\/)?invite\/([A-Za-z0-9_-]{4,128})\/?$/;

export interface InviteLink {
  code: string;
  canonical: string;
}

/** An invite of the service's own web host (or a subdomain of it), or null. */
export function inviteOf(address: string, publicWebOrigin: string = markupConfig().publicWebOrigin): InviteLink | null {
  let url: URL;
  let home: URL;
  try {
    url = new URL(address);
    home = new URL(publicWebOrigin);
  } catch {
    return null;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return null;
  const host = url.hostname.toLowerCase();
  const homeHost = home.hostname.toLowerCase();
  if (host !== homeHost && !host.endsWith(`.${homeHost}`)) return null;
  const match = INVITE_PATH.exec(url.pathname);
  if (!match) return null;
  return { code: match[1], canonical: `${url.origin}/invite/${match[1]}` };
}

/** Where each address of the text lies (a markdown link from its "[" on), starting the search at `from`. */
export function nextAddressRange(text: string, from: number): { start: number; end: number } | null {
  const pattern = new RegExp(LINK_PATTERN.source, 'gi');
  pattern.lastIndex = from;
  const match = pattern.exec(text);
  return match ? { start: match.index, end: match.index + match[0].length } : null;
}
