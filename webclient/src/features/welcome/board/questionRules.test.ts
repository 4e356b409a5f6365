import { describe, expect, it } from 'vitest';
import type { Id, WelcomeQuestion } from './boardTypes';
import { canGoOn, canSkip, chooseAnswer, completionAnswers } from './questionRules';

const single = { allow_multiple: false, required: false };
const singleRequired = { allow_multiple: false, required: true };
const multiple = { allow_multiple: true, required: false };
const multipleRequired = { allow_multiple: true, required: true };

describe('answering a question', () => {
  it.each([
    ['a single choice is made', single, [], 1, [1]],
    ['another answer replaces the single choice', single, [1], 2, [2]],
    ['clicking the chosen answer again clears it', singleRequired, [1], 1, []],
    ['several answers add up', multiple, [1], 2, [1, 2]],
    ['clicking a chosen one of several takes only it away', multiple, [1, 2, 3], 2, [1, 3]],
    ['ids compare whatever their kind', multiple, ['7'], 7, []],
  ])('%s', (_name, question, chosen: Id[], clicked: Id, expected) => {
    expect(chooseAnswer(question, chosen, clicked)).toEqual(expected);
  });

  it.each([
    ['a required single choice, cleared', singleRequired, [], false, false],
    ['a required single choice, made', singleRequired, [1], true, false],
    ['a required multiple choice with nothing chosen', multipleRequired, [], false, false],
    ['an optional question with nothing chosen', single, [], true, true],
    ['an optional multiple choice', multiple, [], true, true],
  ])('%s: Next %s, Skip %s', (_name, question, chosen: Id[], next, skip) => {
    expect(canGoOn(question, chosen)).toBe(next);
    expect(canSkip(question)).toBe(skip);
  });

  it('a required single choice chosen and clicked again leaves Next disabled', () => {
    const chosen = chooseAnswer(singleRequired, chooseAnswer(singleRequired, [], 4), 4);
    expect(canGoOn(singleRequired, chosen)).toBe(false);
  });
});

describe('the answers sent on completion', () => {
  const question = (id: Id, allowMultiple: boolean): WelcomeQuestion => ({ id, question: `q${id}`, allow_multiple: allowMultiple, required: false, answers: [] });
  const board = [question(1, false), question(2, true), question(3, false), question(4, true)];

  it.each([
    ['nothing touched sends an empty map', [], {}],
    ['a single choice goes as its id', [['1', [11]]], { 1: 11 }],
    ['an undone single choice goes as null', [['1', []]], { 1: null }],
    ['a multiple choice goes as a list', [['2', [21, 22]]], { 2: [21, 22] }],
    ['an undone multiple choice goes as an empty list', [['4', []]], { 4: [] }],
    ['untouched questions are left out', [['3', [31]]], { 3: 31 }],
    ['a choice on a question no longer on the board is dropped', [['9', [91]], ['2', [21]]], { 2: [21] }],
  ] as [string, [string, Id[]][], Record<string, unknown>][])('%s', (_name, touched, expected) => {
    expect(completionAnswers(board, new Map(touched))).toEqual(expected);
  });
});
