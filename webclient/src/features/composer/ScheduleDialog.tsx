import { useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Dialog } from '../../ui';
import { defaultScheduleTime, fromLocalInput, scheduleMaxAheadMs, scheduleProblem, SCHEDULE_MIN_AHEAD_MS, toLocalInput, toUnixSeconds, type ScheduleScope } from './model/scheduleTime';
import styles from './Composer.module.css';

interface ScheduleDialogProps {
  scope: ScheduleScope;
  onCancel: () => void;
  /** The chosen time in Unix seconds. */
  onSchedule: (scheduledAt: number) => void;
  now?: () => number;
}

const timeZoneName = () => Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';

/** Asks when a "@schedule" message goes out; mounted only while it is open. */
export function ScheduleDialog({ scope, onCancel, onSchedule, now = Date.now }: ScheduleDialogProps) {
  const { t } = useTranslation();
  const fieldId = useId();
  const errorId = useId();
  const [value, setValue] = useState(() => toLocalInput(defaultScheduleTime(now(), scope)));
  const at = fromLocalInput(value);
  const problem = scheduleProblem(at, now(), scope);
  const problemText =
    problem === 'tooSoon'
      ? t('composer.schedule.tooSoon')
      : problem === 'tooLate'
        ? t('composer.schedule.tooLate', { limit: t(scope === 'direct' ? 'composer.schedule.limitDirect' : 'composer.schedule.limitChannel') })
        : problem === 'invalid'
          ? t('composer.schedule.invalid')
          : null;
  const submit = () => {
    if (!problem) onSchedule(toUnixSeconds(at));
  };
  return (
    <Dialog
      open
      title={t('composer.schedule.title')}
      onClose={onCancel}
      actions={
        <>
          <Button onClick={onCancel}>{t('composer.schedule.cancel')}</Button>
          <Button variant="primary" disabled={problem !== null} onClick={submit}>
            {t('composer.schedule.confirm')}
          </Button>
        </>
      }
    >
      <p className={styles.dialogText}>{t('composer.schedule.body')}</p>
      <label className={styles.fieldLabel} htmlFor={fieldId}>
        {t('composer.schedule.sendAt')}
      </label>
      <input
        id={fieldId}
        className={styles.dateField}
        type="datetime-local"
        value={value}
        min={toLocalInput(now() + SCHEDULE_MIN_AHEAD_MS)}
        max={toLocalInput(now() + scheduleMaxAheadMs(scope))}
        aria-invalid={problem !== null}
        aria-describedby={problemText ? errorId : undefined}
        onChange={(event) => setValue(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            submit();
          }
        }}
      />
      {problemText && (
        <p id={errorId} role="alert" className={styles.fieldError}>
          {problemText}
        </p>
      )}
      <p className={styles.hint}>{t('composer.schedule.timezone', { zone: timeZoneName() })}</p>
      {scope === 'direct' && <p className={styles.hint}>{t('composer.schedule.dmLimit')}</p>}
    </Dialog>
  );
}
