import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent } from 'react';

/**
 * Drag one item onto another to move it there, or focus an item's handle and press the up and
 * down arrow keys. The handle keeps the focus as its item moves.
 */
export function useDragReorder(move: (from: number, to: number) => void, count: number) {
  const dragged = useRef<number | null>(null);
  const [over, setOver] = useState<number | null>(null);
  const focusAfterMove = useRef<number | null>(null);
  const handles = useRef(new Map<number, HTMLElement>());

  // The moved item's handle is a new place in the list; it gets the focus back once drawn there.
  useEffect(() => {
    if (focusAfterMove.current === null) return;
    handles.current.get(focusAfterMove.current)?.focus();
    focusAfterMove.current = null;
  });

  return {
    over,
    itemProps: (index: number) => ({
      onDragOver: (event: DragEvent) => {
        if (dragged.current === null) return;
        event.preventDefault();
        setOver(index);
      },
      onDragLeave: () => setOver((current) => (current === index ? null : current)),
      onDrop: (event: DragEvent) => {
        event.preventDefault();
        const from = dragged.current;
        dragged.current = null;
        setOver(null);
        if (from !== null && from !== index) move(from, index);
      },
    }),
    handleProps: (index: number) => ({
      ref: (element: HTMLElement | null) => {
        if (element) handles.current.set(index, element);
        else handles.current.delete(index);
      },
      draggable: true,
      onDragStart: (event: DragEvent) => {
        dragged.current = index;
        event.dataTransfer.effectAllowed = 'move';
        event.dataTransfer.setData('text/plain', String(index));
      },
      onDragEnd: () => {
        dragged.current = null;
        setOver(null);
      },
      onKeyDown: (event: KeyboardEvent) => {
        const step = event.key === 'ArrowUp' ? -1 : event.key === 'ArrowDown' ? 1 : 0;
        const to = index + step;
        if (step === 0 || to < 0 || to >= count) return;
        event.preventDefault();
        focusAfterMove.current = to;
        move(index, to);
      },
    }),
  };
}
