// Reordering lists of the editor. The new order shows at once; when the realm refuses it, the
// list goes back to the order the realm holds, so the screen never shows an order that was not
// saved.

/** Takes the item at `from` out and puts it at the index `to` of the remaining list. */
export function moveItem<T>(items: readonly T[], from: number, to: number): T[] {
  if (from === to || from < 0 || from >= items.length || to < 0 || to >= items.length) return [...items];
  const next = [...items];
  const [moved] = next.splice(from, 1);
  next.splice(to, 0, moved);
  return next;
}

/** One step up (-1) or down (+1), the keyboard's way of dragging. */
export const moveBy = <T>(items: readonly T[], index: number, step: -1 | 1): T[] => moveItem(items, index, index + step);

/**
 * The items in the saved order of their keys; items the saved order does not know (added since)
 * follow in their present order. Each item keeps its present content.
 */
export function restoreSavedOrder<T>(items: readonly T[], savedKeys: readonly string[], keyOf: (item: T) => string): T[] {
  const rank = new Map(savedKeys.map((key, index) => [key, index]));
  const known = items.filter((item) => rank.has(keyOf(item))).sort((a, b) => rank.get(keyOf(a))! - rank.get(keyOf(b))!);
  const added = items.filter((item) => !rank.has(keyOf(item)));
  return [...known, ...added];
}
