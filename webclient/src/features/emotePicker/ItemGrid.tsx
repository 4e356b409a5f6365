import { useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from 'react';
import styles from './EmotePicker.module.css';

export interface GridItem {
  key: string;
  label: string;
  content: ReactNode;
  onPick: () => void;
}

interface ItemGridProps {
  label: string;
  items: readonly GridItem[];
  columns: number;
  large?: boolean;
}

const MOVES: Record<string, (at: number, columns: number) => number> = {
  ArrowRight: (at) => at + 1,
  ArrowLeft: (at) => at - 1,
  ArrowDown: (at, columns) => at + columns,
  ArrowUp: (at, columns) => at - columns,
  Home: () => 0,
};

/**
 * A grid of picks: one tab stop, the arrow keys move inside it, Enter or Space picks. The
 * search field hands focus to it with ArrowDown (data-picker-grid marks the way in).
 */
export function ItemGrid({ label, items, columns, large = false }: ItemGridProps) {
  const [active, setActive] = useState(0);
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const current = Math.min(active, Math.max(items.length - 1, 0));

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const move = event.key === 'End' ? () => items.length - 1 : MOVES[event.key];
    if (!move) return;
    const next = move(current, columns);
    event.preventDefault();
    if (next < 0 || next >= items.length) {
      // Up from the first row goes back to the search field.
      if (event.key === 'ArrowUp') (event.currentTarget.closest('[data-picker]')?.querySelector('input[type="search"]') as HTMLInputElement | null)?.focus();
      return;
    }
    setActive(next);
    buttons.current[next]?.focus();
  };

  if (items.length === 0) return null;
  return (
    <div role="group" aria-label={label} data-picker-grid="" className={large ? styles.stickerGrid : styles.grid} style={{ '--columns': columns } as CSSProperties} onKeyDown={onKeyDown}>
      {items.map((item, index) => (
        <button
          key={item.key}
          ref={(element) => {
            buttons.current[index] = element;
          }}
          type="button"
          className={styles.item}
          aria-label={item.label}
          title={item.label}
          tabIndex={index === current ? 0 : -1}
          onFocus={() => setActive(index)}
          onClick={item.onPick}
        >
          {item.content}
        </button>
      ))}
    </div>
  );
}
