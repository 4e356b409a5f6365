import type { Category, Channel } from '../../stores/channelStore';

export interface ChannelGroup {
  /** null for the channels outside any (known) category. */
  category: Category | null;
  channels: Channel[];
}

const byPosition = (a: { position: number }, b: { position: number }) => a.position - b.position;

/**
 * The sidebar's sections: channels without a category first, then every category in position
 * order (empty ones too, so a new category can be filled), each with its channels in position
 * order. A channel whose category is unknown counts as having none.
 */
export function groupChannels(channels: readonly Channel[], categories: readonly Category[]): ChannelGroup[] {
  const known = new Set(categories.map((category) => category.id));
  const sorted = [...channels].sort(byPosition);
  const loose = sorted.filter((channel) => !channel.categoryId || !known.has(channel.categoryId));
  const groups: ChannelGroup[] = loose.length > 0 ? [{ category: null, channels: loose }] : [];
  for (const category of [...categories].sort(byPosition)) {
    groups.push({ category, channels: sorted.filter((channel) => channel.categoryId === category.id) });
  }
  return groups;
}

/** The ids with `id` moved one place up (-1) or down (+1); null when it cannot move that way. */
export function movedIds(ids: readonly string[], id: string, step: -1 | 1): string[] | null {
  const from = ids.indexOf(id);
  const to = from + step;
  if (from < 0 || to < 0 || to >= ids.length) return null;
  const next = [...ids];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}
