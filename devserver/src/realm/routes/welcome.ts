import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { badRequest, conflict, HttpError, notFound } from '../../shared/http-error.js';
import { inTransaction } from '../../shared/store/database.js';
import { idParam, parseInput } from '../../shared/validate.js';
import { canInChannel, Member, requireMember, requirePermission } from '../access.js';
import { audit } from '../admin/audit.js';
import type { RealmContext } from '../context.js';
import { assertCarriesOnlyHeldRights, assertRoleBelow } from '../hierarchy.js';
import { notifyPermissionsChanged } from '../realtime.js';
import { findChannel } from '../store/channels.js';
import { findRole } from '../store/roles.js';
import { readSettings, writeSettings } from '../store/settings.js';
import {
  deleteAnswer,
  deleteQuestion,
  findAnswer,
  findQuestion,
  insertAnswer,
  insertQuestion,
  listAnswers,
  listQuestions,
  reorderAnswers,
  reorderQuestions,
  resetOnboarding,
  updateAnswer,
  updateQuestion,
} from '../store/welcome.js';
import { adminBoardView, answerView, boardIsReady, boardProblems, memberBoardView, questionView } from '../welcome/board.js';
import { applyChoices, checkChoices } from '../welcome/completion.js';
import { serverInfo } from './server-info.js';

const imageRef = z.string().trim().max(1000).regex(/^(\/uploads\/|https?:\/\/)/, 'must be an upload path or an http(s) address');
const settingsBody = z.object({ welcome_board_enabled: z.boolean().optional(), welcome_board_bg: z.union([imageRef, z.literal(''), z.null()]).optional() });
const rulesBody = z.object({
  rulesMode: z.enum(['structured', 'markdown']),
  rulesMarkdown: z.string().max(20000).default(''),
  rules: z.array(z.object({ id: z.string().min(1).max(64), content: z.string().max(2000), position: z.number().int().min(0).max(1000).optional() })).max(100).default([]),
});
const questionBody = z.object({
  question: z.string().trim().min(1).max(300),
  allow_multiple: z.boolean().default(false),
  required: z.boolean().default(false),
});
const questionPatch = z.object({ question: questionBody.shape.question.optional(), allow_multiple: z.boolean().optional(), required: z.boolean().optional() });
const emoji = z.string().trim().max(64).nullable();
const idArray = z.array(z.number().int().positive()).max(50);
const answerBody = z.object({ text: z.string().trim().min(1).max(200), emoji: emoji.default(null), role_ids: idArray.default([]), channel_ids: idArray.default([]) });
const answerPatch = z.object({ text: answerBody.shape.text.optional(), emoji: emoji.optional(), role_ids: idArray.optional(), channel_ids: idArray.optional() });
const reorderBody = z.object({ ids: z.array(z.number().int().positive()).max(200) });
const completeBody = z.object({ answers: z.record(z.string().regex(/^\d{1,12}$/), z.union([z.number().int().positive(), z.array(z.number().int().positive()).max(50), z.null()])).default({}) });

/**
 * An answer hands its roles to whoever picks it, so it may name only roles the editor could hand
 * out themself; likewise it may reveal only text channels the editor can view and read, or the
 * board would be a way into channels hidden from them. Hidden channels answer like missing ones.
 */
function checkGrants(ctx: RealmContext, member: Member, roleIds: number[] | undefined, channelIds: number[] | undefined): void {
  for (const id of roleIds ?? []) {
    const role = findRole(ctx.db, id);
    if (!role || role.is_default) throw badRequest(`Role ${id} cannot be granted by an answer`);
    assertRoleBelow(ctx.db, member, role);
    assertCarriesOnlyHeldRights(member, role);
  }
  for (const id of channelIds ?? []) {
    const channel = findChannel(ctx.db, id);
    if (!channel || !['basic', 'announcement'].includes(channel.type) || !canInChannel(ctx.db, member, channel, 'READ_CHAT_HISTORY')) {
      throw badRequest(`Channel ${id} cannot be revealed by an answer`);
    }
  }
}

/** An enabled board that an edit left unfit (too few questions, a required question without answers) is switched off rather than left to lock members out. */
function switchOffUnlessReady(ctx: RealmContext): boolean {
  if (readSettings(ctx.db).welcomeBoardEnabled && !boardIsReady(ctx.db)) writeSettings(ctx.db, { welcomeBoardEnabled: false });
  return readSettings(ctx.db).welcomeBoardEnabled;
}

export function registerWelcomeRoutes(app: FastifyInstance, ctx: RealmContext) {
  const manager = (request: Parameters<typeof requireMember>[1]) => {
    const member = requireMember(ctx, request);
    requirePermission(member, 'MANAGE_ROLES');
    return member;
  };
  const existingQuestion = (id: number) => findQuestion(ctx.db, id) ?? (() => { throw notFound('Question not found'); })();
  const existingAnswer = (id: number) => findAnswer(ctx.db, id) ?? (() => { throw notFound('Answer not found'); })();

  app.get('/api/admin/welcome', async (request) => {
    manager(request);
    return adminBoardView(ctx.db);
  });

  app.put('/api/admin/welcome/settings', async (request) => {
    const member = manager(request);
    const body = parseInput(settingsBody, request.body);
    const problems = body.welcome_board_enabled === true ? boardProblems(ctx.db) : [];
    if (problems.length) throw new HttpError(400, `The board cannot be enabled yet: ${problems.join('; ')}`, undefined, { problems });
    writeSettings(ctx.db, {
      welcomeBoardEnabled: body.welcome_board_enabled,
      welcomeBoardBg: body.welcome_board_bg === undefined ? undefined : body.welcome_board_bg || null,
    });
    audit(ctx, 'SERVER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { welcome_board_enabled: body.welcome_board_enabled, welcome_board_bg: body.welcome_board_bg } });
    ctx.io?.emit('server:info', serverInfo(ctx));
    return adminBoardView(ctx.db);
  });

  app.put('/api/admin/welcome/rules', async (request) => {
    const member = manager(request);
    const body = parseInput(rulesBody, request.body);
    const rules = body.rules.map((rule, index) => ({ id: rule.id, content: rule.content, position: index }));
    writeSettings(ctx.db, { rulesMode: body.rulesMode, rulesMarkdown: body.rulesMarkdown, rules });
    audit(ctx, 'SERVER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { rulesMode: body.rulesMode, rules: rules.length } });
    return adminBoardView(ctx.db);
  });

  app.post('/api/admin/welcome/reset-onboarding', async (request) => {
    const member = manager(request);
    // The one resetting stays through: an editor walking the board anew could pick the answers
    // they have just written for themself.
    const reset = resetOnboarding(ctx.db, member.user.id);
    audit(ctx, 'SERVER_UPDATE', { actorId: member.user.id, targetType: 'server', details: { onboardingReset: reset } });
    return { ok: true, reset };
  });

  app.post('/api/admin/welcome/questions', async (request, reply) => {
    manager(request);
    const body = parseInput(questionBody, request.body);
    const id = insertQuestion(ctx.db, { question: body.question, allow_multiple: Number(body.allow_multiple), required: Number(body.required) });
    reply.status(201);
    return questionView(findQuestion(ctx.db, id)!, []);
  });

  // Registered before the :id route so that "reorder" is never read as an id.
  app.put('/api/admin/welcome/questions/reorder', async (request) => {
    manager(request);
    const { ids } = parseInput(reorderBody, request.body);
    const current = listQuestions(ctx.db).map((question) => question.id);
    if (ids.length !== current.length || new Set(ids).size !== ids.length || !ids.every((id) => current.includes(id))) {
      throw badRequest('ids must list every question exactly once');
    }
    reorderQuestions(ctx.db, ids);
    return adminBoardView(ctx.db).questions;
  });

  app.put('/api/admin/welcome/questions/:id', async (request) => {
    manager(request);
    const { id } = parseInput(idParam, request.params);
    const question = existingQuestion(id);
    const body = parseInput(questionPatch, request.body);
    const enabled = inTransaction(ctx.db, () => {
      updateQuestion(ctx.db, id, {
        question: body.question ?? question.question,
        allow_multiple: body.allow_multiple !== undefined ? Number(body.allow_multiple) : question.allow_multiple,
        required: body.required !== undefined ? Number(body.required) : question.required,
      });
      return switchOffUnlessReady(ctx);
    });
    return { ...adminBoardView(ctx.db).questions.find((entry) => entry.id === id), enabled };
  });

  app.delete('/api/admin/welcome/questions/:id', async (request) => {
    manager(request);
    const { id } = parseInput(idParam, request.params);
    existingQuestion(id);
    const enabled = inTransaction(ctx.db, () => {
      deleteQuestion(ctx.db, id);
      return switchOffUnlessReady(ctx);
    });
    return { ok: true, enabled };
  });

  app.post('/api/admin/welcome/questions/:id/answers', async (request, reply) => {
    const member = manager(request);
    const { id } = parseInput(idParam, request.params);
    existingQuestion(id);
    const body = parseInput(answerBody, request.body);
    checkGrants(ctx, member, body.role_ids, body.channel_ids);
    const answerId = insertAnswer(ctx.db, { question_id: id, text: body.text, emoji: body.emoji || null, role_ids: JSON.stringify(body.role_ids), channel_ids: JSON.stringify(body.channel_ids) });
    reply.status(201);
    return answerView(findAnswer(ctx.db, answerId)!);
  });

  app.put('/api/admin/welcome/questions/:id/answers/reorder', async (request) => {
    manager(request);
    const { id } = parseInput(idParam, request.params);
    existingQuestion(id);
    const { ids } = parseInput(reorderBody, request.body);
    const current = listAnswers(ctx.db).filter((answer) => answer.question_id === id).map((answer) => answer.id);
    if (ids.length !== current.length || new Set(ids).size !== ids.length || !ids.every((answerId) => current.includes(answerId))) {
      throw badRequest('ids must list every answer of the question exactly once');
    }
    reorderAnswers(ctx.db, ids);
    return adminBoardView(ctx.db).questions.find((question) => question.id === id)?.answers ?? [];
  });

  app.put('/api/admin/welcome/answers/:id', async (request) => {
    const member = manager(request);
    const { id } = parseInput(idParam, request.params);
    const answer = existingAnswer(id);
    const body = parseInput(answerPatch, request.body);
    checkGrants(ctx, member, body.role_ids, body.channel_ids);
    updateAnswer(ctx.db, id, {
      text: body.text ?? answer.text,
      emoji: body.emoji !== undefined ? body.emoji || null : answer.emoji,
      role_ids: body.role_ids ? JSON.stringify(body.role_ids) : answer.role_ids,
      channel_ids: body.channel_ids ? JSON.stringify(body.channel_ids) : answer.channel_ids,
    });
    return answerView(findAnswer(ctx.db, id)!);
  });

  app.delete('/api/admin/welcome/answers/:id', async (request) => {
    manager(request);
    const { id } = parseInput(idParam, request.params);
    existingAnswer(id);
    const enabled = inTransaction(ctx.db, () => {
      deleteAnswer(ctx.db, id);
      return switchOffUnlessReady(ctx);
    });
    return { ok: true, enabled };
  });

  app.get('/api/welcome/settings', async (request) => {
    requireMember(ctx, request);
    return memberBoardView(ctx.db);
  });

  app.post('/api/welcome/complete', async (request) => {
    const member = requireMember(ctx, request);
    const body = parseInput(completeBody, request.body ?? {});
    if (member.user.onboarding_completed) throw conflict('You have already completed the welcome board');
    // Grants come with the board only while it is on; a board switched off hands out nothing.
    if (!readSettings(ctx.db).welcomeBoardEnabled) throw conflict('The welcome board is not enabled');
    const result = inTransaction(ctx.db, () => {
      const checked = checkChoices(ctx.db, body.answers);
      if (!checked.ok) throw badRequest(checked.error);
      return applyChoices(ctx.db, member.user.id, checked.answerIds);
    });
    if (result.roleIds.length || result.channelIds.length) notifyPermissionsChanged(ctx);
    if (result.roleIds.length) audit(ctx, 'MEMBER_ROLES_UPDATE', { actorId: null, targetType: 'user', targetId: member.user.id, details: { welcomeBoard: true, added: result.roleIds } });
    return { ok: true, ...result };
  });
}
