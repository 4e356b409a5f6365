import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { TEMPLATE_JSON_NAME, createThemeTemplateZip } from './themeTemplate';
import { validateThemeFile } from './validateThemeFile';

describe('theme template', () => {
  it('holds a sample theme that the importer accepts, and a README', async () => {
    const bytes = await (await createThemeTemplateZip()).generateAsync({ type: 'uint8array' });
    const zip = await JSZip.loadAsync(bytes);
    expect(Object.keys(zip.files).sort()).toEqual(['README.md', TEMPLATE_JSON_NAME]);
    const json = await zip.file(TEMPLATE_JSON_NAME)!.async('string');
    expect(validateThemeFile(json).ok).toBe(true);
  });
});
