import { cloneElement, isValidElement, useId, useState, type ReactElement } from 'react';
import styles from './Tooltip.module.css';
import { classNames } from './classNames';

interface TooltipProps {
  content: string;
  placement?: 'top' | 'bottom';
  children: ReactElement<{ 'aria-describedby'?: string }>;
}

/** Shows on hover and on keyboard focus; the trigger is described by the bubble while it shows. */
export function Tooltip({ content, placement = 'top', children }: TooltipProps) {
  const [open, setOpen] = useState(false);
  const id = useId();
  const show = () => setOpen(true);
  const hide = () => setOpen(false);
  const trigger = isValidElement(children) ? cloneElement(children, { 'aria-describedby': open ? id : undefined }) : children;
  return (
    <span
      className={styles.anchor}
      onMouseEnter={show}
      onMouseLeave={hide}
      onFocus={show}
      onBlur={hide}
      onKeyDown={(event) => event.key === 'Escape' && hide()}
    >
      {trigger}
      {open && (
        <span role="tooltip" id={id} className={classNames(styles.bubble, placement === 'bottom' && styles.bottom)}>
          {content}
        </span>
      )}
    </span>
  );
}
