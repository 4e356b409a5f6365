import { describe, expect, it } from 'vitest';
import { dropRole, moveRole, positionChanges, sortRoles } from './roleOrder';

const role = (id: number, position: number, isDefault = 0) => ({ id, position, is_default: isDefault });
const ids = (roles: { id: number | string }[]) => roles.map((entry) => entry.id);

describe('role order', () => {
  const seeded = [role(1, 0, 1), role(2, 10), role(3, 20), role(4, 1), role(5, 1)];

  it('lists the highest first, ties by id, the default role last', () => {
    expect(ids(sortRoles(seeded))).toEqual([3, 2, 4, 5, 1]);
  });

  it.each([
    ['up one place', 2, -1, [2, 3, 4, 5, 1]],
    ['down one place', 3, 1, [2, 3, 4, 5, 1]],
    ['not above the top', 3, -1, [3, 2, 4, 5, 1]],
    ['not below the default role', 5, 1, [3, 2, 4, 5, 1]],
    ['never the default role itself', 1, -1, [3, 2, 4, 5, 1]],
  ])('moves a role %s', (_name, id, delta, expected) => {
    expect(ids(moveRole(sortRoles(seeded), id, delta))).toEqual(expected);
  });

  it('drops a dragged role where the target stands', () => {
    expect(ids(dropRole(sortRoles(seeded), 5, 3))).toEqual([5, 3, 2, 4, 1]);
  });

  it.each([
    ['a swap of two distinct positions touches only those two', [role(2, 10), role(3, 20), role(1, 0, 1)], [
      { id: 2, position: 20 },
      { id: 3, position: 10 },
    ]],
    ['shared positions are spread out from the top down to 1', [role(5, 1), role(4, 1), role(3, 20)], [
      { id: 5, position: 3 },
      { id: 4, position: 2 },
      { id: 3, position: 1 },
    ]],
    ['an order that matches the positions needs no change', [role(3, 20), role(2, 10)], []],
  ])('%s', (_name, order, changes) => {
    expect(positionChanges(order)).toEqual(changes);
  });
});
