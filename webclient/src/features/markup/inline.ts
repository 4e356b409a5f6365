// Inline formatting. Left to right, at each position the delimiters are tried in a fixed
// order; one applies only when the same delimiter occurs again later with at least one
// character between, and its content is formatted in turn. The next occurrence of every
// delimiter is looked up in a table built once per text, so even thousands of unmatched
// delimiters are scanned in linear time per nesting level; nesting deeper than
// MAX_NESTING is drawn as typed.

export type InlineStyle = 'bolditalic' | 'bold' | 'underline' | 'strike' | 'spoiler' | 'italic';

export type InlineNode = { type: 'text'; text: string } | { type: 'code'; text: string } | { type: InlineStyle; children: InlineNode[] };

const DELIMITERS: readonly { marker: string; type: InlineStyle | 'code' }[] = [
  { marker: '`', type: 'code' },
  { marker: '***', type: 'bolditalic' },
  { marker: '**', type: 'bold' },
  { marker: '__', type: 'underline' },
  { marker: '~~', type: 'strike' },
  { marker: '||', type: 'spoiler' },
  { marker: '*', type: 'italic' },
];

export const MAX_NESTING = 16;

/** next[d][i]: the first index >= i where delimiter d starts, or -1. */
function occurrenceTables(text: string): Int32Array[] {
  return DELIMITERS.map(({ marker }) => {
    const next = new Int32Array(text.length + 2).fill(-1);
    for (let at = text.length - 1; at >= 0; at -= 1) next[at] = text.startsWith(marker, at) ? at : next[at + 1];
    return next;
  });
}

type CodeSpanSink = (start: number, end: number) => void;

function parseRange(text: string, tables: Int32Array[], from: number, to: number, depth: number, onCode?: CodeSpanSink): InlineNode[] {
  const nodes: InlineNode[] = [];
  let plainStart = from;
  let at = from;
  const flushPlain = (end: number) => {
    if (end > plainStart) nodes.push({ type: 'text', text: text.slice(plainStart, end) });
  };
  while (at < to) {
    let matched = false;
    if (depth < MAX_NESTING) {
      for (let d = 0; d < DELIMITERS.length; d += 1) {
        if (tables[d][at] !== at) continue;
        const { marker, type } = DELIMITERS[d];
        const contentStart = at + marker.length;
        const close = contentStart + 1 <= to ? tables[d][contentStart + 1] : -1;
        if (close < 0 || close + marker.length > to) continue;
        flushPlain(at);
        if (type === 'code') {
          nodes.push({ type: 'code', text: text.slice(contentStart, close) });
          onCode?.(at, close + marker.length);
        } else nodes.push({ type, children: parseRange(text, tables, contentStart, close, depth + 1, onCode) });
        at = close + marker.length;
        plainStart = at;
        matched = true;
        break;
      }
    }
    if (!matched) at += 1;
  }
  flushPlain(to);
  return nodes;
}

export function parseInline(text: string): InlineNode[] {
  return parseRange(text, occurrenceTables(text), 0, text.length, 0);
}

/** Where the inline code spans of one line are (markers included), exactly as parseInline finds them. */
export function inlineCodeSpans(text: string): { start: number; end: number }[] {
  const spans: { start: number; end: number }[] = [];
  parseRange(text, occurrenceTables(text), 0, text.length, 0, (start, end) => spans.push({ start, end }));
  return spans;
}
