export const NSFW_TAGS = ['gore', 'blood', 'lewd', 'spoiler'] as const;
export type NsfwTag = (typeof NSFW_TAGS)[number];

/** The tags of all attachments together, lower-cased and each once, in a fixed order. */
export function combinedTags(perAttachment: readonly (readonly string[])[]): string[] {
  const chosen = new Set(perAttachment.flat().map((tag) => tag.toLowerCase()));
  return [...NSFW_TAGS.filter((tag) => chosen.has(tag)), ...[...chosen].filter((tag) => !(NSFW_TAGS as readonly string[]).includes(tag)).sort()];
}

export function toggleTag(tags: readonly NsfwTag[], tag: NsfwTag): NsfwTag[] {
  return tags.includes(tag) ? tags.filter((t) => t !== tag) : NSFW_TAGS.filter((t) => t === tag || tags.includes(t));
}
