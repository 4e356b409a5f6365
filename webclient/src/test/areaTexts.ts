import type { TextBundle } from '../features/featureArea';

// Every feature area's texts, found by folder, without loading the areas themselves. The tests
// set up translations from these, so that a test file loads only the code it tests rather
// than the whole client (which made each file's start take seconds). An area's id is its
// folder's name; areaTexts.test.ts holds these to what the registry hands the app.
const locales = import.meta.glob<{ default: TextBundle }>('../features/*/locales/{en,es}.ts', { eager: true });

export function areaTextsByFolder(language: 'en' | 'es'): Record<string, TextBundle> {
  const texts: Record<string, TextBundle> = {};
  for (const [path, module] of Object.entries(locales)) {
    const match = /\/features\/([^/]+)\/locales\/(en|es)\.ts$/.exec(path);
    if (match && match[2] === language) texts[match[1]] = module.default;
  }
  return texts;
}
