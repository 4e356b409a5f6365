import { describe, expect, it } from 'vitest';
import { FEATURE_AREAS, FEATURE_ROUTES, SETTINGS_PAGES } from './registry';

// Areas are merged into shared tables; a name used twice would silently hide one of them.
describe('feature registry', () => {
  it.each([
    ['area ids (text namespaces)', FEATURE_AREAS.map((area) => area.id)],
    ['dialog ids', FEATURE_AREAS.flatMap((area) => ('modals' in area ? Object.keys(area.modals) : []))],
    ['route paths', FEATURE_ROUTES.map((route) => route.path)],
    ['settings page ids', SETTINGS_PAGES.map((page) => page.id)],
  ])('has no duplicate %s', (_what, names) => {
    expect(names.filter((name, index) => names.indexOf(name) !== index)).toEqual([]);
  });
});
