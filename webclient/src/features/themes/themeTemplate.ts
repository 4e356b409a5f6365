import { THEME_COLOR_KEYS, type ThemeColors } from './themeIds';

export const TEMPLATE_ZIP_NAME = 'wrenhold-theme-template.zip';
export const TEMPLATE_JSON_NAME = 'wrenhold-theme-template.json';

const SAMPLE_COLORS: ThemeColors = {
  'bg-deepest': '#14121c',
  'bg-sidebar': '#1b1826',
  'bg-chat': '#221e30',
  'bg-hover': '#2e2940',
  'bg-input': '#2a253a',
  'bg-elevated': '#2b2639',
  'text-primary': '#f6f2ff',
  'text-secondary': '#cbc3e3',
  'text-muted': '#958fab',
  accent: '#ff8a5b',
  'accent-hover': '#ffa27f',
  border: '#736f83',
};

export const SAMPLE_THEME = {
  themeName: 'Ember Wren',
  author: 'Your name',
  version: '1.0',
  source: '',
  colors: SAMPLE_COLORS,
};

const README = `# Wrenhold theme template

1. Open \`${TEMPLATE_JSON_NAME}\` in a text editor.
2. Give the theme a name in \`themeName\` (it must not be empty). \`author\`, \`version\` and \`source\` are optional.
3. Change the colours. All twelve keys are required and each value is a hex colour
   such as \`#ff0000\` (3 to 8 hex digits after the \`#\`):

${THEME_COLOR_KEYS.map((key) => `   - \`${key}\``).join('\n')}

4. Keep text readable: Wrenhold lightens or darkens text, border and accent colours
   that are too faint against the backgrounds (and picks white or dark text for the
   accent), so a theme that is hard to read still shows legibly.
5. In Wrenhold, open Settings → Appearance and import the JSON file. The theme is applied at once.
`;

/** The downloadable template: a complete sample theme plus instructions (zip code loads on demand). */
export async function createThemeTemplateZip() {
  const { default: JSZip } = await import('jszip');
  const zip = new JSZip();
  zip.file(TEMPLATE_JSON_NAME, `${JSON.stringify(SAMPLE_THEME, null, 2)}\n`);
  zip.file('README.md', README);
  return zip;
}

export async function downloadThemeTemplate(): Promise<void> {
  const blob = await (await createThemeTemplateZip()).generateAsync({ type: 'blob' });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = TEMPLATE_ZIP_NAME;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}
