import type { ReactNode, RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import { AnswerEmoji } from '../AnswerEmoji';
import { sameId, type Id, type WelcomeQuestion } from '../board/boardTypes';
import styles from './Onboarding.module.css';

interface QuestionStepProps {
  headingRef: RefObject<HTMLHeadingElement | null>;
  serverUrl: string;
  question: WelcomeQuestion;
  number: number;
  count: number;
  chosen: readonly Id[];
  onPick: (answerId: Id) => void;
  actions: ReactNode;
}

/** One question: its answers as pressable choices, one or several. */
export function QuestionStep({ headingRef, serverUrl, question, number, count, chosen, onPick, actions }: QuestionStepProps) {
  const { t } = useTranslation();
  return (
    <>
      <p className={styles.progress}>{t('welcome.flow.questionOf', { number, count })}</p>
      <h2 ref={headingRef} tabIndex={-1} className={styles.title}>{question.question}</h2>
      {question.allow_multiple && <p className={styles.lead}>{t('welcome.flow.selectAll')}</p>}
      <div className={styles.answers} role="group" aria-label={question.question}>
        {question.answers.map((answer) => {
          const on = chosen.some((id) => sameId(id, answer.id));
          return (
            <button key={String(answer.id)} type="button" className={styles.answer} aria-pressed={on} onClick={() => onPick(answer.id)}>
              <AnswerEmoji emoji={answer.emoji} serverUrl={serverUrl} className={styles.answerEmoji} />
              <span>{answer.text}</span>
            </button>
          );
        })}
      </div>
      <div className={styles.actions}>{actions}</div>
    </>
  );
}
