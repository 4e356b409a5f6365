import { describe, expect, it } from 'vitest';
import type { RulesMode } from './boardTypes';
import { boardIsReady, enableSwitchDisabled } from './readiness';

const board = (questions: number, rulesMode: RulesMode, rules: number, rulesMarkdown: string, enabled = false) => ({
  enabled,
  rulesMode,
  rulesMarkdown,
  rules: Array.from({ length: rules }, (_, index) => ({ id: `r${index}`, content: 'Be kind', position: index })),
  questions: Array.from({ length: questions }, (_, index) => ({ id: index })),
});

describe('enabling the welcome board', () => {
  it.each([
    ['two questions and a structured rule', board(2, 'structured', 1, ''), true, false],
    ['three questions and a Markdown text', board(3, 'markdown', 0, '# Rules'), true, false],
    ['one question is too few', board(1, 'structured', 3, ''), false, true],
    ['one question, Markdown mode, blank text', board(1, 'markdown', 0, '   '), false, true],
    ['Markdown mode with only blanks is no rule', board(2, 'markdown', 2, ' \n\t'), false, true],
    ['structured mode ignores a Markdown text', board(2, 'structured', 0, 'Be kind'), false, true],
    ['an enabled board that lost its rules can still be switched off', board(1, 'markdown', 0, '', true), false, false],
    ['an enabled, ready board can be switched off', board(2, 'structured', 1, '', true), true, false],
  ])('%s', (_name, subject, ready, disabled) => {
    expect(boardIsReady(subject)).toBe(ready);
    expect(enableSwitchDisabled(subject)).toBe(disabled);
  });
});
