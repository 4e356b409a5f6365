import { describe, expect, it } from 'vitest';
import { parseBlocks } from './blocks';

describe('block structure', () => {
  it.each([
    ['plain lines', 'one\ntwo', [{ type: 'line', text: 'one' }, { type: 'line', text: 'two' }]],
    ['headings of three sizes', '# A\n## B\n### C\n#### D', [
      { type: 'heading', level: 1, text: 'A' },
      { type: 'heading', level: 2, text: 'B' },
      { type: 'heading', level: 3, text: 'C' },
      { type: 'line', text: '#### D' },
    ]],
    ['a heading needs a blank after the marks', '#tag', [{ type: 'line', text: '#tag' }]],
    ['single-line quotes', '> one\n>\nnot', [{ type: 'quote', lines: ['one'] }, { type: 'quote', lines: [''] }, { type: 'line', text: 'not' }]],
    ['">" without a blank is text', '>no', [{ type: 'line', text: '>no' }]],
    ['">>>" quotes the rest', 'before\n>>>   first\nsecond\n# not a heading', [
      { type: 'line', text: 'before' },
      { type: 'quote', lines: ['first', 'second', '# not a heading'] },
    ]],
    ['code block between fences', 'see\n```\nconst a = **1**;\n# x\n```\nafter', [
      { type: 'line', text: 'see' },
      { type: 'code', text: 'const a = **1**;\n# x' },
      { type: 'line', text: 'after' },
    ]],
    ['an unpaired fence stays text', 'a ``` b', [{ type: 'line', text: 'a ``` b' }]],
    ['two blocks and a lone fence', '```x```mid```y```tail```', [
      { type: 'code', text: 'x' },
      { type: 'line', text: 'mid' },
      { type: 'code', text: 'y' },
      { type: 'line', text: 'tail```' },
    ]],
  ])('%s', (_name, text, expected) => {
    expect(parseBlocks(text)).toEqual(expected);
  });
});
