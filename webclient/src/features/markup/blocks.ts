// Block structure of a message text: code blocks between pairs of "```", then line by line
// headings, quotes and plain lines.

export type Block =
  | { type: 'code'; text: string }
  | { type: 'heading'; level: 1 | 2 | 3; text: string }
  | { type: 'quote'; lines: string[] }
  | { type: 'line'; text: string };

const FENCE = '```';

/** Splits at fences; an unpaired last fence stays in the text. */
function fencedSegments(text: string): { code: boolean; text: string }[] {
  const parts = text.split(FENCE);
  const segments: { code: boolean; text: string }[] = [];
  for (let index = 0; index < parts.length; index += 1) {
    const isCode = index % 2 === 1 && index < parts.length - 1;
    if (index % 2 === 1 && !isCode) {
      // The opening fence had no partner: its marker and the rest are ordinary text.
      const previous = segments[segments.length - 1];
      const rest = FENCE + parts[index];
      if (previous && !previous.code) previous.text += rest;
      else segments.push({ code: false, text: rest });
      continue;
    }
    segments.push({ code: isCode, text: parts[index] });
  }
  return segments;
}

// A code block starts after its fence line break and ends before the closing fence's.
const trimCode = (code: string) => code.replace(/^\r?\n/, '').replace(/\r?\n$/, '');

const HEADING = /^(#{1,3})[ \t]+(\S.*)$/;

function lineBlocks(text: string, blocks: Block[]): void {
  const lines = text.split('\n');
  for (let index = 0; index < lines.length; index += 1) {
    const line = lines[index].replace(/\r$/, '');
    if (line.startsWith('>>>')) {
      // Quotes itself and every later line of the message part.
      const first = line.slice(3).replace(/^[ \t]+/, '');
      blocks.push({ type: 'quote', lines: [first, ...lines.slice(index + 1).map((rest) => rest.replace(/\r$/, ''))] });
      return;
    }
    if (line === '>' || line.startsWith('> ')) {
      blocks.push({ type: 'quote', lines: [line.slice(2)] });
      continue;
    }
    const heading = HEADING.exec(line);
    if (heading) {
      blocks.push({ type: 'heading', level: heading[1].length as 1 | 2 | 3, text: heading[2] });
      continue;
    }
    blocks.push({ type: 'line', text: line });
  }
}

export function parseBlocks(text: string): Block[] {
  const blocks: Block[] = [];
  const segments = fencedSegments(text);
  segments.forEach((segment, index) => {
    if (segment.code) {
      blocks.push({ type: 'code', text: trimCode(segment.text) });
      return;
    }
    // The line breaks that end a fence line, or lead up to one, belong to the fence.
    let part = segment.text;
    if (segments[index - 1]?.code) part = part.replace(/^\r?\n/, '');
    if (segments[index + 1]?.code) part = part.replace(/\r?\n$/, '');
    if (part !== '' || segments.length === 1) lineBlocks(part, blocks);
  });
  return blocks;
}
