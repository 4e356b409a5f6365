import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { errorText } from '../../../api/httpClient';
import {
  createWelcomeAnswer,
  createWelcomeQuestion,
  deleteWelcomeAnswer,
  deleteWelcomeQuestion,
  getWelcomeAdmin,
  reorderWelcomeQuestions,
  resetOnboarding,
  setWelcomeRules,
  setWelcomeSettings,
  updateWelcomeAnswer,
  updateWelcomeQuestion,
} from '../../../api/endpoints/administration';
import { listChannels } from '../../../api/endpoints/channels';
import { reorderWelcomeAnswers } from '../../../api/endpoints/welcome';
import { expressionManifest } from '../../../api/endpoints/realmFeatures';
import { listRoles } from '../../../api/endpoints/roles';
import { useAuthStore } from '../../../stores/authStore';
import { useServerStore } from '../../../stores/serverStore';
import { sameId, toAnswer, toBoard, toQuestion, type Id, type WelcomeAnswer, type WelcomeBoard, type WelcomeQuestion, type WelcomeRule, type WelcomeRules } from '../board/boardTypes';
import { moveItem, restoreSavedOrder } from '../board/reorder';
import { channelChoices, emoteChoices, roleChoices, type ChannelChoice, type EmoteChoice, type RoleChoice } from './realmLists';

export type QuestionPatch = Partial<Pick<WelcomeQuestion, 'question' | 'allow_multiple' | 'required'>>;
export type AnswerPatch = Partial<Pick<WelcomeAnswer, 'text' | 'emoji' | 'role_ids' | 'channel_ids'>>;

const questionKey = (question: WelcomeQuestion) => String(question.id);
const answerKey = (answer: WelcomeAnswer) => String(answer.id);
const ruleKey = (rule: WelcomeRule) => rule.id;

/** The Realm Settings list shows the section green while the board is on: it reads this flag. */
function publishEnabled(serverUrl: string, enabled: boolean) {
  const auth = useAuthStore.getState();
  auth.patch({ serverInfo: { ...(auth.serverInfo ?? {}), welcomeBoardEnabled: enabled } });
  const entry = useServerStore.getState().servers.find((server) => server.url === serverUrl);
  if (entry) useServerStore.getState().updateServer(serverUrl, { info: { ...(entry.info ?? {}), welcomeBoardEnabled: enabled } });
}

const newRuleId = () => (typeof crypto !== 'undefined' && 'randomUUID' in crypto ? crypto.randomUUID() : `${Date.now()}-${Math.random().toString(16).slice(2)}`);

/** Everything the Welcome Board section shows and changes, each change sent as it is made. */
export function useWelcomeEditor(serverUrl: string) {
  const { t } = useTranslation();
  const [board, setBoard] = useState<WelcomeBoard | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [roles, setRoles] = useState<RoleChoice[]>([]);
  const [channels, setChannels] = useState<ChannelChoice[]>([]);
  const [emotes, setEmotes] = useState<EmoteChoice[]>([]);
  const [rules, setRules] = useState<WelcomeRules>({ rulesMode: 'structured', rulesMarkdown: '', rules: [] });
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(new Set());
  const savedQuestionOrder = useRef<string[]>([]);
  const savedRuleOrder = useRef<string[]>([]);
  // Each question's answers in the order the realm holds, by question id.
  const savedAnswerOrder = useRef(new Map<string, string[]>());

  const takeBoard = useCallback((next: WelcomeBoard) => {
    setBoard(next);
    savedQuestionOrder.current = next.questions.map(questionKey);
    savedAnswerOrder.current = new Map(next.questions.map((question) => [questionKey(question), question.answers.map(answerKey)]));
  }, []);

  const takeRules = useCallback((next: WelcomeRules) => {
    setRules({ rulesMode: next.rulesMode, rulesMarkdown: next.rulesMarkdown, rules: next.rules });
    savedRuleOrder.current = next.rules.map(ruleKey);
  }, []);

  useEffect(() => {
    let live = true;
    void (async () => {
      try {
        const loaded = toBoard(await getWelcomeAdmin());
        if (!live) return;
        takeBoard(loaded);
        takeRules(loaded);
        // The settings list may hold an older word about the board than the realm does.
        if (useAuthStore.getState().serverInfo?.welcomeBoardEnabled !== loaded.enabled) publishEnabled(serverUrl, loaded.enabled);
      } catch {
        if (live) setLoadFailed(true);
        return;
      }
      const [roleList, channelList, manifest] = await Promise.all([
        listRoles().catch(() => []),
        listChannels().catch(() => []),
        // A realm whose emote list cannot be read simply offers none.
        expressionManifest().catch(() => null),
      ]);
      if (!live) return;
      setRoles(roleChoices(roleList));
      setChannels(channelChoices(channelList));
      setEmotes(emoteChoices(manifest, serverUrl));
    })();
    return () => {
      live = false;
    };
  }, [serverUrl, takeBoard, takeRules]);

  const patchQuestions = (change: (questions: WelcomeQuestion[]) => WelcomeQuestion[]) => setBoard((current) => (current ? { ...current, questions: change(current.questions) } : current));
  const patchAnswers = (questionId: Id, change: (answers: WelcomeAnswer[]) => WelcomeAnswer[]) =>
    patchQuestions((questions) => questions.map((question) => (sameId(question.id, questionId) ? { ...question, answers: change(question.answers) } : question)));

  const attempt = async (work: () => Promise<void>, failure: (thrown: unknown) => string) => {
    setError(null);
    try {
      await work();
    } catch (thrown) {
      setError(failure(thrown));
    }
  };

  return {
    board,
    loadFailed,
    error,
    roles,
    channels,
    emotes,
    rules,
    expanded,

    toggleExpanded(questionId: Id) {
      setExpanded((current) => {
        const next = new Set(current);
        if (!next.delete(String(questionId))) next.add(String(questionId));
        return next;
      });
    },

    setEnabled: (enabled: boolean) =>
      attempt(
        async () => {
          const answer = toBoard(await setWelcomeSettings({ welcome_board_enabled: enabled }));
          setBoard((current) => (current ? { ...current, enabled: answer.enabled } : current));
          publishEnabled(serverUrl, answer.enabled);
        },
        (thrown) => errorText(thrown, t('welcome.errors.save')),
      ),

    saveBackground: (bg: string) =>
      attempt(
        async () => {
          const answer = toBoard(await setWelcomeSettings({ welcome_board_bg: bg }));
          setBoard((current) => (current ? { ...current, bg: answer.bg } : current));
        },
        (thrown) => errorText(thrown, t('welcome.errors.save')),
      ),

    resetOnboarding: () => attempt(async () => void (await resetOnboarding()), (thrown) => errorText(thrown, t('welcome.errors.reset'))),

    addQuestion: () =>
      attempt(
        async () => {
          const created = toQuestion(await createWelcomeQuestion({ question: t('welcome.editor.newQuestion'), allow_multiple: false, required: false }));
          if (!created) throw new Error('no question in the answer');
          patchQuestions((questions) => [...questions, created]);
          savedQuestionOrder.current = [...savedQuestionOrder.current, questionKey(created)];
          savedAnswerOrder.current.set(questionKey(created), created.answers.map(answerKey));
          setExpanded((current) => new Set(current).add(questionKey(created)));
        },
        () => t('welcome.errors.addQuestion'),
      ),

    updateQuestion: (questionId: Id, patch: QuestionPatch) =>
      attempt(
        async () => {
          await updateWelcomeQuestion(questionId, patch);
          patchQuestions((questions) => questions.map((question) => (sameId(question.id, questionId) ? { ...question, ...patch } : question)));
        },
        // The realm says why it refuses (a required question needs an answer first): shown as it says it.
        (thrown) => errorText(thrown, t('welcome.errors.updateQuestion')),
      ),

    deleteQuestion: (questionId: Id) =>
      attempt(
        async () => {
          const answer = (await deleteWelcomeQuestion(questionId)) as { enabled?: unknown } | undefined;
          patchQuestions((questions) => questions.filter((question) => !sameId(question.id, questionId)));
          savedQuestionOrder.current = savedQuestionOrder.current.filter((key) => key !== String(questionId));
          // The realm switches a board off that falls below its minimum.
          if (typeof answer?.enabled === 'boolean') {
            const enabled = answer.enabled;
            setBoard((current) => (current ? { ...current, enabled } : current));
            publishEnabled(serverUrl, enabled);
          }
        },
        () => t('welcome.errors.deleteQuestion'),
      ),

    moveQuestion(from: number, to: number) {
      if (!board || from === to) return;
      const moved = moveItem(board.questions, from, to);
      patchQuestions(() => moved);
      void attempt(
        async () => {
          try {
            await reorderWelcomeQuestions({ ids: moved.map((question) => question.id) });
            savedQuestionOrder.current = moved.map(questionKey);
          } catch (thrown) {
            patchQuestions((questions) => restoreSavedOrder(questions, savedQuestionOrder.current, questionKey));
            throw thrown;
          }
        },
        () => t('welcome.errors.reorderQuestions'),
      );
    },

    addAnswer: (questionId: Id) =>
      attempt(
        async () => {
          const created = toAnswer(await createWelcomeAnswer(questionId, { text: t('welcome.editor.newAnswer'), emoji: null, role_ids: [], channel_ids: [] }));
          if (!created) throw new Error('no answer in the answer');
          patchAnswers(questionId, (answers) => [...answers, created]);
          const key = String(questionId);
          savedAnswerOrder.current.set(key, [...(savedAnswerOrder.current.get(key) ?? []), answerKey(created)]);
        },
        () => t('welcome.errors.addAnswer'),
      ),

    moveAnswer(questionId: Id, from: number, to: number) {
      const question = board?.questions.find((entry) => sameId(entry.id, questionId));
      if (!question || from === to) return;
      const moved = moveItem(question.answers, from, to);
      const key = String(questionId);
      patchAnswers(questionId, () => moved);
      void attempt(
        async () => {
          try {
            await reorderWelcomeAnswers(questionId, moved.map((answer) => answer.id));
            savedAnswerOrder.current.set(key, moved.map(answerKey));
          } catch (thrown) {
            patchAnswers(questionId, (answers) => restoreSavedOrder(answers, savedAnswerOrder.current.get(key) ?? [], answerKey));
            throw thrown;
          }
        },
        () => t('welcome.errors.reorderAnswers'),
      );
    },

    updateAnswer: (questionId: Id, answerId: Id, patch: AnswerPatch) =>
      attempt(
        async () => {
          await updateWelcomeAnswer(answerId, patch);
          patchAnswers(questionId, (answers) => answers.map((answer) => (sameId(answer.id, answerId) ? { ...answer, ...patch } : answer)));
        },
        () => t('welcome.errors.updateAnswer'),
      ),

    deleteAnswer: (questionId: Id, answerId: Id) =>
      attempt(
        async () => {
          await deleteWelcomeAnswer(answerId);
          patchAnswers(questionId, (answers) => answers.filter((answer) => !sameId(answer.id, answerId)));
        },
        // A required question's last answer cannot go: the realm's reason is shown.
        (thrown) => errorText(thrown, t('welcome.errors.deleteAnswer')),
      ),

    setRulesMode: (rulesMode: WelcomeRules['rulesMode']) => setRules((current) => ({ ...current, rulesMode })),
    setRulesMarkdown: (rulesMarkdown: string) => setRules((current) => ({ ...current, rulesMarkdown })),
    addRule: () => setRules((current) => ({ ...current, rules: [...current.rules, { id: newRuleId(), content: '', position: current.rules.length }] })),
    editRule: (id: string, content: string) => setRules((current) => ({ ...current, rules: current.rules.map((rule) => (rule.id === id ? { ...rule, content } : rule)) })),
    removeRule: (id: string) => setRules((current) => ({ ...current, rules: current.rules.filter((rule) => rule.id !== id) })),
    moveRule: (from: number, to: number) => setRules((current) => ({ ...current, rules: moveItem(current.rules, from, to) })),

    saveRules: () =>
      attempt(
        async () => {
          const sent = { ...rules, rules: rules.rules.map((rule, position) => ({ ...rule, position })) };
          try {
            const saved = toBoard(await setWelcomeRules(sent));
            takeRules(saved);
            setBoard((current) => (current ? { ...current, rulesMode: saved.rulesMode, rulesMarkdown: saved.rulesMarkdown, rules: saved.rules } : current));
          } catch (thrown) {
            setRules((current) => ({ ...current, rules: restoreSavedOrder(current.rules, savedRuleOrder.current, ruleKey) }));
            throw thrown;
          }
        },
        () => t('welcome.errors.saveRules'),
      ),
  };
}

export type WelcomeEditor = ReturnType<typeof useWelcomeEditor>;
