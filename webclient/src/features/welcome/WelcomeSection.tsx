import { Eye, Plus, RotateCcw } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, TextField, settingsStyles } from '../../ui';
import type { RealmSettingsSectionProps } from '../realmAdmin';
import { boardIsReady, enableSwitchDisabled, MIN_QUESTIONS } from './board/readiness';
import { QuestionCard } from './editor/QuestionCard';
import { RulesEditor } from './editor/RulesEditor';
import { Switch } from './editor/Switch';
import { useDragReorder } from './editor/useDragReorder';
import { useWelcomeEditor } from './editor/useWelcomeEditor';
import styles from './editor/WelcomeEditor.module.css';
import { OnboardingOverlay } from './onboarding/OnboardingOverlay';

/** "Welcome Board": what a new member meets before entering, set up step by step. */
export function WelcomeSection({ serverUrl }: RealmSettingsSectionProps) {
  const { t } = useTranslation();
  const editor = useWelcomeEditor(serverUrl);
  const { board } = editor;
  const [bg, setBg] = useState('');
  const [savedBg, setSavedBg] = useState<string | null>(null);
  const [previewing, setPreviewing] = useState(false);
  const drag = useDragReorder(editor.moveQuestion, board?.questions.length ?? 0);
  if (board && savedBg !== (board.bg ?? '')) {
    setSavedBg(board.bg ?? '');
    setBg(board.bg ?? '');
  }

  if (editor.loadFailed) return <p className={settingsStyles.error} role="alert">{t('welcome.errors.load')}</p>;
  if (!board) return <p className={settingsStyles.note}>{t('app.loading')}</p>;
  const ready = boardIsReady(board);

  return (
    <div className={settingsStyles.section}>
      <header className={styles.header}>
        <div>
          <h3 className={settingsStyles.heading}>{t('welcome.editor.title')}</h3>
          <p className={settingsStyles.note}>{t('welcome.editor.intro')}</p>
        </div>
        <span className={styles.status} data-enabled={board.enabled || undefined}>{board.enabled ? t('welcome.editor.enabled') : t('welcome.editor.notConfigured')}</span>
        {board.enabled && (
          <Button icon={<Eye size={16} aria-hidden="true" />} onClick={() => setPreviewing(true)}>{t('welcome.editor.preview')}</Button>
        )}
      </header>
      {editor.error && <p className={settingsStyles.error} role="alert">{editor.error}</p>}

      <section className={settingsStyles.card} aria-labelledby="welcome-bg-heading">
        <h4 id="welcome-bg-heading" className="visually-hidden">{t('welcome.editor.background')}</h4>
        <form
          className={styles.inline}
          onSubmit={(event) => {
            event.preventDefault();
            void editor.saveBackground(bg);
          }}
        >
          <TextField label={t('welcome.editor.background')} placeholder="https://" value={bg} onChange={(event) => setBg(event.target.value)} />
          <Button type="submit">{t('welcome.editor.save')}</Button>
        </form>
      </section>

      <section className={settingsStyles.card} aria-labelledby="welcome-questions-heading">
        <div className={settingsStyles.header}>
          <div>
            <h4 id="welcome-questions-heading" className={settingsStyles.subheading}>{t('welcome.editor.questionsTitle')}</h4>
            <p className={settingsStyles.note}>{t('welcome.editor.questionsHint', { minimum: MIN_QUESTIONS })}</p>
          </div>
          <Button size="small" icon={<Plus size={14} aria-hidden="true" />} onClick={() => void editor.addQuestion()}>{t('welcome.editor.addQuestion')}</Button>
        </div>
        {board.questions.length === 0 ? (
          <p className={settingsStyles.note}>{t('welcome.editor.noQuestions')}</p>
        ) : (
          <ol className={settingsStyles.list}>
            {board.questions.map((question, index) => (
              <QuestionCard
                key={String(question.id)}
                serverUrl={serverUrl}
                editor={editor}
                question={question}
                number={index + 1}
                dropTarget={drag.over === index}
                itemProps={drag.itemProps(index)}
                handleProps={drag.handleProps(index)}
              />
            ))}
          </ol>
        )}
      </section>

      <RulesEditor editor={editor} />

      <section className={settingsStyles.card} aria-labelledby="welcome-enable-heading">
        <div className={settingsStyles.header}>
          <div>
            <h4 id="welcome-enable-heading" className={settingsStyles.subheading}>{t('welcome.editor.enableTitle')}</h4>
            <p className={settingsStyles.note}>{ready ? t('welcome.editor.ready') : t('welcome.editor.notReady')}</p>
          </div>
          <Switch hideLabel label={t('welcome.editor.enableTitle')} checked={board.enabled} disabled={enableSwitchDisabled(board)} onChange={(enabled) => void editor.setEnabled(enabled)} />
        </div>
        <div>
          <Button variant="danger" icon={<RotateCcw size={14} aria-hidden="true" />} onClick={() => void editor.resetOnboarding()}>{t('welcome.editor.reset')}</Button>
        </div>
      </section>

      {previewing && <OnboardingOverlay serverUrl={serverUrl} preview onDone={() => setPreviewing(false)} />}
    </div>
  );
}
