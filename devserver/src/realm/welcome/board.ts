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

/** Ready to enable: two questions or more, and rules in the mode chosen. */
export function boardIsReady(db: Db): boolean {
  const settings = readSettings(db);
  const rulesPresent = settings.rulesMode === 'markdown' ? settings.rulesMarkdown.trim().length > 0 : settings.rules.length > 0;
  return listQuestions(db).length >= MIN_QUESTIONS && rulesPresent;
}

export function adminBoardView(db: Db) {
  const settings = readSettings(db);
  return {
    enabled: settings.welcomeBoardEnabled,
    ready: boardIsReady(db),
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
