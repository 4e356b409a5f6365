import { BUILT_IN_THEME_IDS } from './themeIds';

const FALLBACK_ID = 'custom-theme';

export function slugifyThemeName(name: string): string {
  const slug = name
    .toLowerCase()
    .replace(/\s+/g, '-')
    .replace(/[^a-z0-9-]/g, '');
  return slug === '' ? FALLBACK_ID : slug;
}

/**
 * A unique id for a newly imported theme. Built-in ids count as taken too: a custom
 * theme called "Dark Wren" must not be shadowed by the built-in one.
 */
export function uniqueThemeId(name: string, existingIds: readonly string[]): string {
  const taken = new Set<string>([...BUILT_IN_THEME_IDS, ...existingIds]);
  const base = slugifyThemeName(name);
  if (!taken.has(base)) return base;
  let suffix = 2;
  while (taken.has(`${base}-${suffix}`)) suffix += 1;
  return `${base}-${suffix}`;
}
