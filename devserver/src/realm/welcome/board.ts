import type { Db } from '../../shared/store/database.js';
import { readSettings } from '../store/settings.js';
import { AnswerRow, listAnswers, listQuestions, QuestionRow } from '../store/welcome.js';

export const MIN_QUESTIONS = 2;

function idList(text: string): number[] {
  try {
    const value = JSON.parse(text);
    return Array.isArray(value) ? value.filter((entry) => Number.isInteger(entry)) : [];
  } catch {
    return [];
  }
}

export const answerView = (row: AnswerRow) => ({ id: row.id, text: row.text, emoji: row.emoji, role_ids: idList(row.role_ids), channel_ids: idList(row.channel_ids) });

export const questionView = (row: QuestionRow, answers: AnswerRow[]) => ({
  id: row.id,
  question: row.question,
  allow_multiple: Boolean(row.allow_multiple),
  required: Boolean(row.required),
  answers: answers.filter((answer) => answer.question_id === row.id).map(answerView),
});

export function boardQuestions(db: Db) {
  const answers = listAnswers(db);
  return listQuestions(db).map((question) => questionView(question, answers));
}

/**
 * What keeps the board from being enabled, in the words the editor shows; empty when it is ready:
 * two questions or more, rules in the mode chosen, and an answer for every required question (a
 * member could never get past a required question without one).
 */
export function boardProblems(db: Db): string[] {
  const settings = readSettings(db);
  const problems: string[] = [];
  const questions = boardQuestions(db);
  if (questions.length < MIN_QUESTIONS) problems.push(`The board needs at least ${MIN_QUESTIONS} questions`);
  const rulesPresent = settings.rulesMode === 'markdown' ? settings.rulesMarkdown.trim().length > 0 : settings.rules.length > 0;
  if (!rulesPresent) problems.push('The board needs at least 1 rule');
  for (const question of questions) {
    if (question.required && question.answers.length === 0) problems.push(`The required question "${question.question}" has no answers`);
  }
  return problems;
}

export function boardIsReady(db: Db): boolean {
  return boardProblems(db).length === 0;
}

export function adminBoardView(db: Db) {
  const settings = readSettings(db);
  return {
    enabled: settings.welcomeBoardEnabled,
    ready: boardIsReady(db),
    problems: boardProblems(db),
    bg: settings.welcomeBoardBg,
    rulesMode: settings.rulesMode,
    rulesMarkdown: settings.rulesMarkdown,
    rules: settings.rules,
    questions: boardQuestions(db),
  };
}

/** What members see: which roles and channels an answer brings stays with the administrators. */
export function memberBoardView(db: Db) {
  const settings = readSettings(db);
  return {
    enabled: settings.welcomeBoardEnabled,
    welcome_board_enabled: settings.welcomeBoardEnabled,
    bg: settings.welcomeBoardBg,
    serverIcon: settings.serverIcon,
    rulesMode: settings.rulesMode,
    rulesMarkdown: settings.rulesMarkdown,
    rules: settings.rules,
    questions: boardQuestions(db).map((question) => ({ ...question, answers: question.answers.map(({ id, text, emoji }) => ({ id, text, emoji })) })),
  };
}
