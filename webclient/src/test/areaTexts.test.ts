import { describe, expect, it } from 'vitest';
import { featureTexts } from '../features/registry';
import { areaTextsByFolder } from './areaTexts';

describe('the texts the tests set up', () => {
  it.each(['en', 'es'] as const)('are the texts the app gets (%s)', (language) => {
    expect(areaTextsByFolder(language)).toEqual(featureTexts(language));
  });
});
