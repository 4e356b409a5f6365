import { describe, expect, it } from 'vitest';
import { toCategory, toChannel } from '../../stores/channelStore';
import { groupChannels, movedIds } from './channelGroups';

describe('sections of the list', () => {
  it('puts loose channels first, then every category by position with its channels by position', () => {
    const categories = [toCategory({ id: 2, name: 'Voice', position: 1 }), toCategory({ id: 1, name: 'Text', position: 0 }), toCategory({ id: 3, name: 'Empty', position: 2 })];
    const channels = [
      toChannel({ id: 10, name: 'b', type: 'basic', position: 5, category_id: 1 }),
      toChannel({ id: 11, name: 'a', type: 'basic', position: 1, category_id: 1 }),
      toChannel({ id: 12, name: 'lounge', type: 'voice', position: 0, category_id: 2 }),
      toChannel({ id: 13, name: 'stray', type: 'basic', position: 9, category_id: 404 }),
      toChannel({ id: 14, name: 'top', type: 'basic', position: 3, category_id: null }),
    ];
    expect(groupChannels(channels, categories).map((group) => [group.category?.name ?? null, group.channels.map((c) => c.name)])).toEqual([
      [null, ['top', 'stray']],
      ['Text', ['a', 'b']],
      ['Voice', ['lounge']],
      ['Empty', []],
    ]);
  });

  it.each([
    { ids: ['a', 'b', 'c'], id: 'b', step: -1, result: ['b', 'a', 'c'] },
    { ids: ['a', 'b', 'c'], id: 'b', step: 1, result: ['a', 'c', 'b'] },
    { ids: ['a', 'b', 'c'], id: 'a', step: -1, result: null },
    { ids: ['a', 'b', 'c'], id: 'c', step: 1, result: null },
    { ids: ['a', 'b', 'c'], id: 'x', step: 1, result: null },
  ] as const)('moving $id by $step in $ids', ({ ids, id, step, result }) => {
    expect(movedIds(ids, id, step)).toEqual(result);
  });
});
