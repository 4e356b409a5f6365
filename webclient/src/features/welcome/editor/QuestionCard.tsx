import { ChevronDown, ChevronRight, Plus, Trash2 } from 'lucide-react';
import { useState, type DragEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, IconButton, settingsStyles } from '../../../ui';
import type { WelcomeQuestion } from '../board/boardTypes';
import { AnswerRow } from './AnswerRow';
import { ReorderHandle } from './ReorderHandle';
import { Switch } from './Switch';
import { useDragReorder } from './useDragReorder';
import type { WelcomeEditor } from './useWelcomeEditor';
import styles from './WelcomeEditor.module.css';

interface QuestionCardProps {
  serverUrl: string;
  editor: WelcomeEditor;
  question: WelcomeQuestion;
  number: number;
  dropTarget: boolean;
  itemProps: { onDragOver: (event: DragEvent) => void; onDragLeave: () => void; onDrop: (event: DragEvent) => void };
  handleProps: { ref: (element: HTMLElement | null) => void; draggable: boolean; onDragStart: (event: DragEvent) => void; onDragEnd: () => void; onKeyDown: (event: KeyboardEvent) => void };
}

/** One question of the board: text, switches, and, expanded, its answers. */
export function QuestionCard({ serverUrl, editor, question, number, dropTarget, itemProps, handleProps }: QuestionCardProps) {
  const { t } = useTranslation();
  const [text, setText] = useState(question.question);
  const [savedText, setSavedText] = useState(question.question);
  if (savedText !== question.question) {
    setSavedText(question.question);
    setText(question.question);
  }
  const open = editor.expanded.has(String(question.id));
  const answerDrag = useDragReorder((from, to) => editor.moveAnswer(question.id, from, to), question.answers.length);

  return (
    <li className={styles.question} data-drop-target={dropTarget || undefined} {...itemProps}>
      <div className={styles.questionRow}>
        <ReorderHandle label={t('welcome.editor.moveQuestion', { number })} {...handleProps} />
        <span className={styles.number}>{number}</span>
        <input
          className={styles.input}
          aria-label={t('welcome.editor.questionText', { number })}
          placeholder={t('welcome.editor.questionPlaceholder')}
          maxLength={300}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={() => text !== question.question && void editor.updateQuestion(question.id, { question: text })}
        />
        <Switch label={t('welcome.editor.multi')} checked={question.allow_multiple} onChange={(allow_multiple) => void editor.updateQuestion(question.id, { allow_multiple })} />
        <Switch label={t('welcome.editor.required')} checked={question.required} onChange={(required) => void editor.updateQuestion(question.id, { required })} />
        <IconButton
          size="small"
          label={open ? t('welcome.editor.collapse', { number }) : t('welcome.editor.expand', { number })}
          aria-expanded={open}
          icon={open ? <ChevronDown size={16} /> : <ChevronRight size={16} />}
          onClick={() => editor.toggleExpanded(question.id)}
        />
        <IconButton size="small" label={t('welcome.editor.deleteQuestion', { number })} icon={<Trash2 size={16} />} onClick={() => void editor.deleteQuestion(question.id)} />
      </div>
      {open && (
        <div className={styles.answers}>
          <ul className={settingsStyles.list}>
            {question.answers.map((answer, index) => (
              <AnswerRow
                key={String(answer.id)}
                number={index + 1}
                dropTarget={answerDrag.over === index}
                itemProps={answerDrag.itemProps(index)}
                handleProps={answerDrag.handleProps(index)}
                serverUrl={serverUrl}
                answer={answer}
                roles={editor.roles}
                channels={editor.channels}
                emotes={editor.emotes}
                onChange={(patch) => void editor.updateAnswer(question.id, answer.id, patch)}
                onDelete={() => void editor.deleteAnswer(question.id, answer.id)}
              />
            ))}
          </ul>
          <div>
            <Button size="small" icon={<Plus size={14} aria-hidden="true" />} onClick={() => void editor.addAnswer(question.id)}>{t('welcome.editor.addAnswer')}</Button>
          </div>
        </div>
      )}
    </li>
  );
}
