import { X } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { completeWelcome, getWelcomeSettings } from '../../../api/endpoints/administration';
import { httpFailure } from '../../../api/httpClient';
import { logout } from '../../../session/signOut';
import { goHome } from '../../../session/servers/switchServer';
import { useAuthStore } from '../../../stores/authStore';
import { findServer } from '../../../stores/serverStore';
import { Button } from '../../../ui';
import { realmAddress, toBoard, type Id, type WelcomeBoard } from '../board/boardTypes';
import { canGoOn, canSkip, chooseAnswer, completionAnswers } from '../board/questionRules';
import { RulesView } from '../rules/RulesView';
import { nextStep, type FlowStep } from './flowSteps';
import { QuestionStep } from './QuestionStep';
import styles from './Onboarding.module.css';

interface OnboardingOverlayProps {
  serverUrl: string;
  /** Run from the editor: nothing is sent, and it can be closed at any time. */
  preview?: boolean;
  /** Called when the member has entered (`completed`), or the flow ended without that. */
  onDone: (completed: boolean) => void;
}

function realmLooks(serverUrl: string) {
  const entry = findServer(serverUrl);
  const info = useAuthStore.getState().serverInfo;
  const name = entry?.name ?? (typeof info?.name === 'string' && info.name ? info.name : null);
  const icon = entry?.icon ?? realmAddress(serverUrl, typeof info?.serverIcon === 'string' ? info.serverIcon : null);
  return { name, icon };
}

const FOCUSABLE = 'button:not([disabled]), [href], input:not([disabled]), textarea, [tabindex]:not([tabindex="-1"])';

/** Tab and Shift+Tab go round the board's own controls; the realm behind it is out of reach. */
function keepFocusInside(event: KeyboardEvent<HTMLElement>) {
  const items = Array.from(event.currentTarget.querySelectorAll<HTMLElement>(FOCUSABLE));
  if (items.length === 0) return;
  const first = items[0];
  const last = items[items.length - 1];
  const inside = event.currentTarget.contains(document.activeElement);
  if (event.shiftKey && (!inside || document.activeElement === first || document.activeElement === event.currentTarget.querySelector('h2'))) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || document.activeElement === last)) {
    event.preventDefault();
    first.focus();
  }
}

/** The welcome board as a member meets it, covering the whole window. */
export function OnboardingOverlay({ serverUrl, preview = false, onDone }: OnboardingOverlayProps) {
  const { t } = useTranslation();
  const [board, setBoard] = useState<WelcomeBoard | null>(null);
  const [step, setStep] = useState<FlowStep>({ kind: 'arrival' });
  const [chosen, setChosen] = useState<ReadonlyMap<string, readonly Id[]>>(new Map());
  const [agreed, setAgreed] = useState(false);
  const [failed, setFailed] = useState(false);
  const [changed, setChanged] = useState(false);
  const central = useAuthStore((state) => state.user?.accountType === 'central');
  const headingRef = useRef<HTMLHeadingElement>(null);
  const doneRef = useRef(onDone);
  useEffect(() => {
    doneRef.current = onDone;
  });

  useEffect(() => {
    let live = true;
    getWelcomeSettings()
      .then((answer) => live && setBoard(toBoard(answer)))
      // A board that cannot be read never keeps anyone out of the realm.
      .catch(() => live && doneRef.current(false));
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => headingRef.current?.focus(), [step, board]);

  if (!board) return null;
  const { name, icon } = realmLooks(serverUrl);
  const questions = board.questions;
  const advance = () => setStep((current) => nextStep(current, questions.length));

  const enter = async () => {
    if (preview) {
      onDone(false);
      return;
    }
    setStep({ kind: 'completing' });
    setFailed(false);
    try {
      await completeWelcome({ answers: completionAnswers(questions, chosen) });
      onDone(true);
    } catch (thrown) {
      const status = httpFailure(thrown)?.status ?? 0;
      if (status >= 400 && status < 500) {
        // The realm refused these answers (its board changed meanwhile): read the board again and
        // start over; a board that cannot be read any more lets the member in for this visit.
        try {
          const fresh = toBoard(await getWelcomeSettings());
          setBoard(fresh);
          setChosen(new Map());
          setAgreed(false);
          setFailed(false);
          setChanged(true);
          setStep({ kind: 'arrival' });
        } catch {
          onDone(false);
        }
        return;
      }
      setFailed(true);
      setStep({ kind: 'rules' });
    }
  };

  const background = realmAddress(serverUrl, board.bg);
  const shownIcon = realmAddress(serverUrl, board.serverIcon) ?? icon;

  let body;
  if (step.kind === 'arrival') {
    body = (
      <>
        {shownIcon ? <img className={styles.icon} src={shownIcon} alt="" /> : <span className={styles.iconFallback} aria-hidden="true">{(name ?? '?').slice(0, 1).toUpperCase()}</span>}
        <h2 ref={headingRef} tabIndex={-1} className={styles.title}>{t('welcome.flow.arriving', { name: name ?? t('welcome.flow.thisRealm') })}</h2>
        <p className={styles.lead}>{preview ? t('welcome.flow.previewLead') : t('welcome.flow.arrivalLead')}</p>
        {changed && <p className={styles.error} role="alert">{t('welcome.flow.boardChanged')}</p>}
        <div className={styles.actions}>
          <Button variant="primary" size="large" onClick={advance}>{t('welcome.flow.continue')}</Button>
        </div>
      </>
    );
  } else if (step.kind === 'question') {
    const question = questions[step.index];
    const picked = chosen.get(String(question.id)) ?? [];
    const last = step.index === questions.length - 1;
    body = (
      <QuestionStep
        headingRef={headingRef}
        serverUrl={serverUrl}
        question={question}
        number={step.index + 1}
        count={questions.length}
        chosen={picked}
        onPick={(answerId) => setChosen((current) => new Map(current).set(String(question.id), chooseAnswer(question, picked, answerId)))}
        actions={
          <>
            {canSkip(question) && <Button variant="ghost" onClick={advance}>{t('welcome.flow.skip')}</Button>}
            <Button variant="primary" disabled={!canGoOn(question, picked)} onClick={advance}>{last ? t('welcome.flow.finish') : t('welcome.flow.next')}</Button>
          </>
        }
      />
    );
  } else {
    const completing = step.kind === 'completing';
    body = (
      <>
        <h2 ref={headingRef} tabIndex={-1} className={styles.title}>{t('welcome.flow.rulesTitle')}</h2>
        <p className={styles.lead}>{t('welcome.flow.rulesLead')}</p>
        <div className={styles.rules}>
          <RulesView serverUrl={serverUrl} board={board} />
        </div>
        <label className={styles.agree}>
          <input type="checkbox" checked={agreed} disabled={completing} onChange={(event) => setAgreed(event.target.checked)} />
          {t('welcome.flow.agree')}
        </label>
        {failed && <p className={styles.error} role="alert">{t('welcome.flow.failed')}</p>}
        <div className={styles.actions}>
          <Button variant="primary" size="large" disabled={!agreed || completing} onClick={() => void enter()}>
            {completing ? t('welcome.flow.entering') : preview ? t('welcome.flow.finishPreview') : t('welcome.flow.enter')}
          </Button>
        </div>
      </>
    );
  }

  return createPortal(
    <div
      className={styles.overlay}
      role="dialog"
      aria-modal="true"
      aria-label={t('welcome.flow.label')}
      onKeyDown={(event) => {
        if (event.key === 'Tab') keepFocusInside(event);
        // The preview sits over the settings dialog: Escape ends the preview, not the dialog.
        if (event.key !== 'Escape') return;
        event.stopPropagation();
        if (preview) onDone(false);
      }}
      style={background ? { backgroundImage: `url("${encodeURI(background)}")` } : undefined}>
      <div className={styles.scrim} />
      {preview && (
        <Button className={styles.closePreview} icon={<X size={16} aria-hidden="true" />} onClick={() => onDone(false)}>{t('welcome.flow.closePreview')}</Button>
      )}
      <div className={styles.panel}>{body}</div>
      {!preview && (
        // The board never locks the member in: the server list and sign-out stay one click away.
        <div className={styles.ways}>
          {central && <Button variant="ghost" onClick={goHome}>{t('welcome.flow.backToServers')}</Button>}
          <Button variant="ghost" onClick={logout}>{t('welcome.flow.signOut')}</Button>
        </div>
      )}
    </div>,
    document.body,
  );
}
