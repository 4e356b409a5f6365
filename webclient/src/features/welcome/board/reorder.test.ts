import { describe, expect, it } from 'vitest';
import { moveBy, moveItem, restoreSavedOrder } from './reorder';

describe('reordering', () => {
  it.each([
    ['first onto last', 0, 3, ['b', 'c', 'd', 'a']],
    ['last onto first', 3, 0, ['d', 'a', 'b', 'c']],
    ['down by one', 1, 2, ['a', 'c', 'b', 'd']],
    ['onto itself changes nothing', 2, 2, ['a', 'b', 'c', 'd']],
    ['a target outside the list changes nothing', 1, 4, ['a', 'b', 'c', 'd']],
  ])('dragging %s', (_name, from, to, expected) => {
    expect(moveItem(['a', 'b', 'c', 'd'], from, to)).toEqual(expected);
  });

  it.each([
    ['up from the top stays', 0, -1, ['a', 'b', 'c']],
    ['down from the bottom stays', 2, 1, ['a', 'b', 'c']],
    ['up from the middle', 1, -1, ['b', 'a', 'c']],
  ] as const)('moving by key: %s', (_name, index, step, expected) => {
    expect(moveBy(['a', 'b', 'c'], index, step)).toEqual(expected);
  });
});

describe('a refused reorder shows the saved order again', () => {
  type Item = { id: number; text: string };
  const item = (id: number, text = `q${id}`): Item => ({ id, text });
  const key = (entry: Item) => String(entry.id);

  it.each([
    ['questions go back to the saved order', [item(3), item(1), item(2)], ['1', '2', '3'], [1, 2, 3]],
    ['the order that failed is not kept even when only two swapped', [item(2), item(1)], ['1', '2'], [1, 2]],
    ['rules added since the last save stay, after the saved ones', [item(9), item(2), item(1)], ['1', '2'], [1, 2, 9]],
    ['an item deleted since the save is simply missing', [item(3), item(1)], ['1', '2', '3'], [1, 3]],
  ])('%s', (_name, shown, saved, expected) => {
    expect(restoreSavedOrder(shown, saved, key).map((entry) => entry.id)).toEqual(expected);
  });

  it('every item keeps its edited content', () => {
    const restored = restoreSavedOrder([item(2, 'edited'), item(1)], ['1', '2'], key);
    expect(restored).toEqual([item(1), item(2, 'edited')]);
  });
});
