import type { AuditGroup } from './actionGroups';

/**
 * A group heading selects every action of the group, unless all of them are selected
 * already: then it removes them all. Actions of other groups stay as they were.
 */
export function toggleGroup(selected: readonly string[], group: AuditGroup): string[] {
  const allChosen = group.actionTypes.every((type) => selected.includes(type));
  if (allChosen) return selected.filter((type) => !group.actionTypes.includes(type));
  return [...selected, ...group.actionTypes.filter((type) => !selected.includes(type))];
}

export function toggleAction(selected: readonly string[], actionType: string): string[] {
  return selected.includes(actionType) ? selected.filter((type) => type !== actionType) : [...selected, actionType];
}

export type GroupButtonLabel = { kind: 'all' } | { kind: 'one'; actionType: string } | { kind: 'many'; count: number };

/** What the filter's button says: every action, the one chosen, or how many are. */
export function groupButtonLabel(selected: readonly string[]): GroupButtonLabel {
  if (selected.length === 0) return { kind: 'all' };
  if (selected.length === 1) return { kind: 'one', actionType: selected[0] };
  return { kind: 'many', count: selected.length };
}
