import styles from './WelcomeEditor.module.css';

interface SwitchProps {
  label: string;
  checked: boolean;
  disabled?: boolean;
  /** The label still names the switch for assistive technology when a heading beside it says the same. */
  hideLabel?: boolean;
  onChange: (checked: boolean) => void;
}

/** An on/off switch with its label beside it; Space and Enter toggle it like any button. */
export function Switch({ label, checked, disabled = false, hideLabel = false, onChange }: SwitchProps) {
  return (
    <button type="button" role="switch" aria-checked={checked} disabled={disabled} className={styles.switch} onClick={() => onChange(!checked)}>
      <span className={styles.switchTrack} aria-hidden="true">
        <span className={styles.switchThumb} />
      </span>
      <span className={hideLabel ? 'visually-hidden' : undefined}>{label}</span>
    </button>
  );
}
