import { describe, expect, it } from 'vitest';
import { placedAttachments } from './AttachmentView';

describe('which attachments a text places', () => {
  it.each([
    ['a bare placeholder', 'look <img1>', [0]],
    ['the question-mark form', 'look <?img2>', [1]],
    ['a placeholder inside inline code', 'type `<img1>` to place it', []],
    ['a placeholder inside a code block', '```\n<img1>\n```', []],
    ['a placeholder in bold', '**<img1>**', [0]],
    ['a placeholder in a spoiler', '||<img2>||', [1]],
    ['one drawn, one in code', '<img1> and `<img2>`', [0]],
    ['a placeholder in a quote', '> <img1>', [0]],
  ])('%s', (_label, text, placed) => {
    expect([...placedAttachments(text)].sort()).toEqual(placed);
  });
});
