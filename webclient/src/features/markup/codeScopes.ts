// Which emote codes of a text are codes at all. A ":Word:" run inside an address (a path, a
// query) or inside code is text the writer typed: it is neither looked up, nor drawn, nor
// rewritten on send, and the address around it stays whole.
import { parseBlocks, type Block } from './blocks';
import { findEmoteCodes, type AnyEmoteCode } from './emoteCodes';
import { inlineCodeSpans, parseInline, type InlineNode } from './inline';
import { findAddresses, nextAddressRange } from './links';

/** Codes of a run of plain text, less those that begin inside an address that began before them. */
export function codesOutsideAddresses(text: string): AnyEmoteCode[] {
  const codes = findEmoteCodes(text);
  if (codes.length === 0) return codes;
  const kept: AnyEmoteCode[] = [];
  let at = 0;
  let address = nextAddressRange(text, 0);
  for (const code of codes) {
    if (code.start < at) continue;
    while (address && address.end <= code.start) address = nextAddressRange(text, Math.max(address.end, at));
    if (address && address.start < code.start) {
      // Inside an address: every code up to its end is part of it.
      at = address.end;
      continue;
    }
    kept.push(code);
    at = code.end;
    if (address && address.start < at) address = nextAddressRange(text, at);
  }
  return kept;
}

function runsOf(nodes: readonly InlineNode[], runs: string[]): void {
  for (const node of nodes) {
    if (node.type === 'code') continue;
    if (node.type === 'text') runs.push(node.text);
    else runsOf(node.children, runs);
  }
}

const blockLines = (block: Block): string[] => (block.type === 'code' ? [] : block.type === 'quote' ? block.lines : [block.text]);

/** The runs of plain text the renderer draws (outside code blocks and code spans), in order. */
export function drawnTextRuns(text: string): string[] {
  const runs: string[] = [];
  for (const block of parseBlocks(text)) for (const line of blockLines(block)) runsOf(parseInline(line), runs);
  return runs;
}

/** The codes the renderer draws, and so the only ones it looks up. */
export function drawnEmoteCodes(text: string): AnyEmoteCode[] {
  return drawnTextRuns(text).flatMap((run) => codesOutsideAddresses(run));
}

const FENCE = '```';
const HEADING_PREFIX = /^#{1,3}[ \t]+(?=\S)/;

/** Ranges of `text` that are code: fenced blocks (fences included) and inline spans. */
export function codeRanges(text: string): { start: number; end: number }[] {
  const ranges: { start: number; end: number }[] = [];
  const fences: number[] = [];
  for (let at = text.indexOf(FENCE); at >= 0; at = text.indexOf(FENCE, at + FENCE.length)) fences.push(at);
  // Fences pair up from the start; an unpaired last one is text.
  const pairs = Math.floor(fences.length / 2);
  let plainFrom = 0;
  const lineRanges = (from: number, to: number) => {
    let lineStart = from;
    while (lineStart <= to) {
      const newline = text.indexOf('\n', lineStart);
      const lineEnd = newline < 0 || newline > to ? to : newline;
      const line = text.slice(lineStart, lineEnd).replace(/\r$/, '');
      let offset = 0;
      if (line.startsWith('>>>')) offset = 3 + (/^[ \t]*/.exec(line.slice(3))?.[0].length ?? 0);
      else if (line.startsWith('> ')) offset = 2;
      else offset = HEADING_PREFIX.exec(line)?.[0].length ?? 0;
      for (const span of inlineCodeSpans(line.slice(offset))) ranges.push({ start: lineStart + offset + span.start, end: lineStart + offset + span.end });
      if (newline < 0 || newline >= to) break;
      lineStart = newline + 1;
    }
  };
  for (let pair = 0; pair < pairs; pair += 1) {
    const open = fences[pair * 2];
    const close = fences[pair * 2 + 1] + FENCE.length;
    lineRanges(plainFrom, open);
    ranges.push({ start: open, end: close });
    plainFrom = close;
  }
  lineRanges(plainFrom, text.length);
  return ranges;
}

/** The codes a sent text holds as codes: outside code and outside addresses. */
export function sendableEmoteCodes(text: string): AnyEmoteCode[] {
  const code = codeRanges(text);
  const inCode = (at: number) => code.some((range) => range.start <= at && at < range.end);
  // Addresses are looked for in each stretch of text between code ranges, as the renderer does.
  const found: AnyEmoteCode[] = [];
  let from = 0;
  const stretches: { start: number; end: number }[] = [];
  for (const range of [...code].sort((a, b) => a.start - b.start)) {
    if (range.start > from) stretches.push({ start: from, end: range.start });
    from = Math.max(from, range.end);
  }
  if (from < text.length) stretches.push({ start: from, end: text.length });
  for (const stretch of stretches) {
    for (const found1 of codesOutsideAddresses(text.slice(stretch.start, stretch.end))) {
      const start = stretch.start + found1.start;
      if (!inCode(start)) found.push({ ...found1, start, end: stretch.start + found1.end });
    }
  }
  return found;
}

type FirstAddress = { address: string; inSpoiler: boolean } | null;

function firstIn(nodes: readonly InlineNode[], inSpoiler: boolean): FirstAddress {
  for (const node of nodes) {
    if (node.type === 'code') continue;
    if (node.type !== 'text') {
      const found = firstIn(node.children, inSpoiler || node.type === 'spoiler');
      if (found) return found;
      continue;
    }
    // Emote codes are taken out first: an origin-form code is not an address.
    let plain = '';
    let at = 0;
    for (const code of codesOutsideAddresses(node.text)) {
      plain += `${node.text.slice(at, code.start)} `;
      at = code.end;
    }
    plain += node.text.slice(at);
    const address = findAddresses(plain)[0];
    if (address) return { address, inSpoiler };
  }
  return null;
}

/**
 * The first address as the renderer draws it (without the markers of bold and the like, never
 * from code), and whether it is drawn inside a spoiler.
 */
export function firstDrawnAddress(text: string): FirstAddress {
  for (const block of parseBlocks(text)) {
    for (const line of blockLines(block)) {
      const found = firstIn(parseInline(line), false);
      if (found) return found;
    }
  }
  return null;
}
