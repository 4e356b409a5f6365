// Which attachments stay behind a reveal cover, and what the cover says. Without loaded
// preferences every tagged attachment is covered: a failed or slow preference request
// must not show what the user chose not to see.

export interface ContentPreferences {
  allowNsfw: boolean;
  nsfwLewds: boolean;
  nsfwBlood: boolean;
  nsfwGore: boolean;
}

/** Strings only, lower case, trimmed, blanks dropped. */
export function normaliseTags(tags: unknown): string[] {
  if (!Array.isArray(tags)) return [];
  return tags.filter((tag): tag is string => typeof tag === 'string').map((tag) => tag.trim().toLowerCase()).filter((tag) => tag !== '');
}

const LEWD = ['lewd', 'sexual'];
const BLOOD = ['blood'];
const GORE = ['gore', 'violence', 'disturbing'];

/** `preferences` is null while they have not loaded. */
export function isCovered(rawTags: unknown, preferences: ContentPreferences | null): boolean {
  const tags = normaliseTags(rawTags);
  if (tags.length === 0) return false;
  if (tags.includes('spoiler') || preferences === null || !preferences.allowNsfw) return true;
  const has = (group: string[]) => tags.some((tag) => group.includes(tag));
  return (has(LEWD) && !preferences.nsfwLewds) || (has(BLOOD) && !preferences.nsfwBlood) || (has(GORE) && !preferences.nsfwGore);
}

const capitalise = (word: string) => word.charAt(0).toUpperCase() + word.slice(1);

/** The labels on a cover, each once, in the order the tags name them. */
export function coverLabels(rawTags: unknown): string[] {
  const labels: string[] = [];
  for (const tag of normaliseTags(rawTags)) {
    const label =
      tag === 'spoiler'
        ? 'Spoiler'
        : LEWD.includes(tag)
          ? 'Lewd'
          : BLOOD.includes(tag)
            ? 'Blood'
            : GORE.includes(tag)
              ? 'Gore'
              : tag.split(/[_\s-]+/).filter(Boolean).map(capitalise).join(' ');
    if (label && !labels.includes(label)) labels.push(label);
  }
  return labels;
}

export function readPreferences(body: unknown): ContentPreferences | null {
  if (!body || typeof body !== 'object' || Array.isArray(body)) return null;
  const source = body as Record<string, unknown>;
  const record = source.preferences && typeof source.preferences === 'object' ? (source.preferences as Record<string, unknown>) : source;
  return {
    allowNsfw: record.allowNsfw === true,
    nsfwLewds: record.nsfwLewds === true,
    nsfwBlood: record.nsfwBlood === true,
    nsfwGore: record.nsfwGore === true,
  };
}
