import { useId } from 'react';
import { settingsStyles } from '../../../ui';

/** A labelled whole-number entry; the text is kept as typed, the defaults apply on save. */
export function NumberField({ label, hint, value, min, max, onChange }: { label: string; hint: string; value: string; min: number; max: number | null; onChange: (value: string) => void }) {
  const id = useId();
  return (
    <div className={settingsStyles.field}>
      <label htmlFor={id} className={settingsStyles.label}>{label}</label>
      <input
        id={id}
        className={settingsStyles.input}
        type="number"
        inputMode="numeric"
        min={min}
        max={max ?? undefined}
        step={1}
        value={value}
        aria-describedby={`${id}-hint`}
        onChange={(event) => onChange(event.target.value)}
      />
      <p id={`${id}-hint`} className={settingsStyles.hint}>{hint}</p>
    </div>
  );
}
