import type { WelcomeRules } from './boardTypes';

export const MIN_QUESTIONS = 2;

/** Ready to enable: two questions or more, and rules in the chosen mode. */
export function boardIsReady(board: WelcomeRules & { questions: readonly unknown[] }): boolean {
  const rulesPresent = board.rulesMode === 'markdown' ? board.rulesMarkdown.trim() !== '' : board.rules.length > 0;
  return board.questions.length >= MIN_QUESTIONS && rulesPresent;
}

/** An enabled board can always be switched off; a board that is not ready cannot be switched on. */
export function enableSwitchDisabled(board: WelcomeRules & { questions: readonly unknown[]; enabled: boolean }): boolean {
  return !board.enabled && !boardIsReady(board);
}
