import { useLayoutEffect, useRef, type RefObject } from 'react';

/**
 * Puts the caret where it was asked, right after the field's next update and before the next
 * key arrives; a caret set a frame later would send the keys a fast typist pressed meanwhile
 * to the wrong place.
 */
export function usePendingCaret(field: RefObject<HTMLTextAreaElement | null>): (caret: number) => void {
  const pending = useRef<number | null>(null);
  useLayoutEffect(() => {
    if (pending.current === null) return;
    field.current?.setSelectionRange(pending.current, pending.current);
    pending.current = null;
  });
  return (caret) => {
    pending.current = caret;
  };
}
