import { sameId, type Id, type WelcomeQuestion } from './boardTypes';

type Rules = Pick<WelcomeQuestion, 'allow_multiple' | 'required'>;

/**
 * A click on an answer. Several answers: the click toggles it. One answer: a click on the chosen
 * one clears the choice, a click on another replaces it.
 */
export function chooseAnswer(question: Rules, chosen: readonly Id[], answerId: Id): Id[] {
  const isChosen = chosen.some((id) => sameId(id, answerId));
  if (question.allow_multiple) return isChosen ? chosen.filter((id) => !sameId(id, answerId)) : [...chosen, answerId];
  return isChosen ? [] : [answerId];
}

/** "Next" waits for a choice only on a required question. */
export const canGoOn = (question: Rules, chosen: readonly Id[]): boolean => !question.required || chosen.length > 0;

export const canSkip = (question: Rules): boolean => !question.required;

export type CompletionAnswers = Record<string, Id | Id[] | null>;

/**
 * What the realm is told: only the questions the member made (or undid) a choice on; a
 * multiple-choice question as a list, a single-choice one as its answer or null.
 */
export function completionAnswers(questions: readonly WelcomeQuestion[], chosen: ReadonlyMap<string, readonly Id[]>): CompletionAnswers {
  const answers: CompletionAnswers = {};
  for (const question of questions) {
    const key = String(question.id);
    const ids = chosen.get(key);
    if (ids === undefined) continue;
    answers[key] = question.allow_multiple ? [...ids] : ids[0] ?? null;
  }
  return answers;
}
