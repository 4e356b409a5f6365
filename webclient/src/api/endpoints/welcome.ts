import { id } from './central';
import { realm } from './realm';

type Id = string | number;

/** Puts one welcome-board question's answers in the order of `ids` (every answer of it, once). */
export const reorderWelcomeAnswers = (questionId: Id, ids: Id[]) => realm.put<unknown>(`/api/admin/welcome/questions/${id(questionId)}/answers/reorder`, { ids });
