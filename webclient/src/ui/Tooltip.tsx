import { cloneElement, isValidElement, useId, useLayoutEffect, useRef, useState, type CSSProperties, type ReactElement } from 'react';
import styles from './Tooltip.module.css';
import { classNames } from './classNames';
import { fitBubble, type BubbleFit } from './tooltipPlacement';

type TriggerProps = { 'aria-describedby'?: string; 'aria-expanded'?: boolean | 'true' | 'false' };

interface TooltipProps {
  content: string;
  placement?: 'top' | 'bottom';
  children: ReactElement<TriggerProps>;
}

const NO_SHIFT: BubbleFit = { shiftX: 0, flip: false };

/**
 * Shows on hover and on keyboard focus; the trigger is described by the bubble while it
 * shows. The bubble stays inside the window, and stays away while the trigger's own menu
 * is open and after a choice in it (focus comes back to the trigger then, and a label
 * popping up over the result of the choice only gets in the way).
 */
export function Tooltip({ content, placement = 'top', children }: TooltipProps) {
  const [open, setOpen] = useState(false);
  const [quiet, setQuiet] = useState(false);
  const [fit, setFit] = useState<BubbleFit>(NO_SHIFT);
  const bubbleRef = useRef<HTMLSpanElement>(null);
  const id = useId();

  const expandedProp = isValidElement(children) ? children.props['aria-expanded'] : undefined;
  const expanded = expandedProp === true || expandedProp === 'true';
  const [wasExpanded, setWasExpanded] = useState(expanded);
  if (expanded !== wasExpanded) {
    setWasExpanded(expanded);
    // The menu just closed: quiet until the pointer or the focus leaves the trigger.
    if (!expanded) setQuiet(true);
  }

  const visible = open && !expanded && !quiet;

  useLayoutEffect(() => {
    if (!visible || !bubbleRef.current) {
      setFit(NO_SHIFT);
      return;
    }
    const box = bubbleRef.current.getBoundingClientRect();
    setFit(fitBubble(box, placement, { width: window.innerWidth, height: window.innerHeight }));
  }, [visible, placement, content]);

  const show = () => setOpen(true);
  // A pointer that comes onto the trigger is a fresh request, whatever closed the menu.
  const hover = () => {
    setQuiet(false);
    setOpen(true);
  };
  const hide = () => {
    setOpen(false);
    setQuiet(false);
  };
  const trigger = isValidElement(children) ? cloneElement(children, { 'aria-describedby': visible ? id : undefined }) : children;
  const below = placement === 'bottom' ? !fit.flip : fit.flip;
  return (
    <span
      className={styles.anchor}
      onMouseEnter={hover}
      onMouseLeave={hide}
      onFocus={show}
      onBlur={hide}
      onKeyDown={(event) => event.key === 'Escape' && setOpen(false)}
    >
      {trigger}
      {visible && (
        <span
          ref={bubbleRef}
          role="tooltip"
          id={id}
          className={classNames(styles.bubble, below && styles.bottom)}
          style={{ '--tooltip-shift': `${fit.shiftX}px` } as CSSProperties}
        >
          {content}
        </span>
      )}
    </span>
  );
}
