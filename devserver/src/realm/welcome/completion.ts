import type { Db } from '../../shared/store/database.js';
import { flags } from '../permissions.js';
import { findChannel, readOverwrites, replaceOverwrites } from '../store/channels.js';
import { findRole, roleIdsOf, setRolesOf } from '../store/roles.js';
import { setOnboardingCompleted } from '../store/welcome.js';
import { boardQuestions } from './board.js';

export type Choices = Record<string, number | number[] | null>;

/**
 * Checks a member's answers against the board: every question named must exist, a single-choice
 * question takes one answer id or null, a multiple-choice one a list, answers must belong to their
 * question, and required questions need a choice. Returns the chosen answer ids, or the problem.
 */
export function checkChoices(db: Db, choices: Choices): { ok: true; answerIds: number[] } | { ok: false; error: string } {
  const questions = boardQuestions(db);
  const byId = new Map(questions.map((question) => [String(question.id), question]));
  const chosen: number[] = [];
  for (const [questionId, value] of Object.entries(choices)) {
    const question = byId.get(questionId);
    if (!question) return { ok: false, error: `Unknown question ${questionId}` };
    const ids = value === null ? [] : Array.isArray(value) ? value : [value];
    if (!question.allow_multiple && Array.isArray(value)) return { ok: false, error: `Question ${questionId} takes one answer` };
    if (question.allow_multiple && value !== null && !Array.isArray(value)) return { ok: false, error: `Question ${questionId} takes a list of answers` };
    if (new Set(ids).size !== ids.length) return { ok: false, error: `Question ${questionId} names an answer twice` };
    for (const id of ids) {
      if (!question.answers.some((answer) => answer.id === id)) return { ok: false, error: `Answer ${id} does not belong to question ${questionId}` };
    }
    chosen.push(...ids);
  }
  for (const question of questions) {
    if (!question.required) continue;
    const value = choices[String(question.id)];
    if (value === undefined || value === null || (Array.isArray(value) && value.length === 0)) return { ok: false, error: `Question "${question.question}" needs an answer` };
  }
  return { ok: true, answerIds: chosen };
}

const REVEALED = flags('VIEW_CHANNELS', 'READ_CHAT_HISTORY');

/** Grants the roles and reveals the channels of the chosen answers, and marks the member onboarded. */
export function applyChoices(db: Db, userId: number, answerIds: number[]): { roleIds: number[]; channelIds: number[] } {
  const answers = boardQuestions(db).flatMap((question) => question.answers).filter((answer) => answerIds.includes(answer.id));
  const roleIds = [...new Set(answers.flatMap((answer) => answer.role_ids))].filter((id) => {
    const role = findRole(db, id);
    return role !== undefined && !role.is_default;
  });
  const channelIds = [...new Set(answers.flatMap((answer) => answer.channel_ids))].filter((id) => findChannel(db, id) !== undefined);
  setRolesOf(db, userId, new Set([...roleIdsOf(db, userId), ...roleIds]));
  for (const channelId of channelIds) {
    const entries = readOverwrites(db, 'channel', channelId);
    const own = entries.find((entry) => entry.target_type === 'user' && entry.target_id === userId);
    if (own) {
      own.allow |= REVEALED;
      own.deny &= ~REVEALED;
    } else {
      entries.push({ target_type: 'user', target_id: userId, allow: REVEALED, deny: 0n });
    }
    replaceOverwrites(db, 'channel', channelId, entries);
  }
  setOnboardingCompleted(db, userId, true);
  return { roleIds, channelIds };
}
