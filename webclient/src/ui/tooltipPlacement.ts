export interface BubbleBox {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export interface BubbleFit {
  /** Horizontal move, in pixels, that keeps the bubble inside the window. */
  shiftX: number;
  /** Show on the other side of the trigger: the asked side has no room. */
  flip: boolean;
}

/** Keeps at least `margin` pixels between the bubble and the window's edges. */
export function fitBubble(box: BubbleBox, placement: 'top' | 'bottom', viewport: { width: number; height: number }, margin = 8): BubbleFit {
  let shiftX = 0;
  if (box.right > viewport.width - margin) shiftX = viewport.width - margin - box.right;
  // The left edge wins when the bubble is wider than the window allows.
  if (box.left + shiftX < margin) shiftX = margin - box.left;
  const flip = placement === 'top' ? box.top < margin : box.bottom > viewport.height - margin;
  return { shiftX, flip };
}
