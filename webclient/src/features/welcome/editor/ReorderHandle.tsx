import { GripVertical } from 'lucide-react';
import { forwardRef, type DragEvent, type KeyboardEvent } from 'react';
import { Tooltip } from '../../../ui';
import styles from './WelcomeEditor.module.css';

interface ReorderHandleProps {
  label: string;
  draggable: boolean;
  onDragStart: (event: DragEvent) => void;
  onDragEnd: () => void;
  onKeyDown: (event: KeyboardEvent) => void;
}

/** The grip an item is dragged by; focused, the arrow keys move the item instead. */
export const ReorderHandle = forwardRef<HTMLButtonElement, ReorderHandleProps>(function ReorderHandle({ label, ...rest }, ref) {
  return (
    <Tooltip content={label}>
      <button ref={ref} type="button" className={styles.handle} aria-label={label} {...rest}>
        <GripVertical size={16} aria-hidden="true" />
      </button>
    </Tooltip>
  );
});
