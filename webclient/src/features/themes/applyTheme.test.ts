import { describe, expect, it } from 'vitest';
import { applyTheme } from './applyTheme';
import { THEME_COLOR_KEYS, type CustomTheme } from './themeIds';

const custom: CustomTheme = {
  id: 'ocean',
  themeName: 'Ocean',
  author: '',
  version: '1.0',
  source: '',
  colors: Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#010203'])) as CustomTheme['colors'],
};

describe('applyTheme', () => {
  it('sets a custom theme as inline variables and clears them for a built-in one', () => {
    const root = document.createElement('html');
    applyTheme('ocean', [custom], root);
    expect(root.getAttribute('data-theme')).toBe('custom');
    expect(root.style.getPropertyValue('--color-accent')).toBe('#010203');

    applyTheme('angel-wren', [custom], root);
    expect(root.getAttribute('data-theme')).toBe('angel-wren');
    expect(root.style.getPropertyValue('--color-accent')).toBe('');
  });

  it('marks an unknown id as custom without any colours', () => {
    const root = document.createElement('html');
    applyTheme('ocean', [custom], root);
    applyTheme('gone-theme', [custom], root);
    expect(root.getAttribute('data-theme')).toBe('custom');
    expect(root.getAttribute('style') ?? '').not.toContain('--color-');
  });
});

describe('applyTheme on an imported theme', () => {
  it('sets the corrected colours and the derived ones inline, and clears them all for a built-in theme', () => {
    const root = document.createElement('html');
    const faint: CustomTheme = { ...custom, id: 'faint', colors: { ...custom.colors, 'bg-chat': '#101010', 'text-muted': '#202020', accent: '#ffe28a', 'accent-hover': '#ffe9a8' } };
    applyTheme('faint', [faint], root);
    expect(root.style.getPropertyValue('--color-bg-chat')).toBe('#101010');
    expect(root.style.getPropertyValue('--color-text-muted')).not.toBe('#202020');
    expect(root.style.getPropertyValue('--on-accent')).toBe('#0b0a10');
    expect(root.style.getPropertyValue('--danger')).toMatch(/^#[0-9a-f]{6}$/);

    applyTheme('dark-wren', [faint], root);
    expect(root.getAttribute('style') ?? '').toBe('');
  });

  it.each([
    ['a dark chat surface', '#101010', 'dark'],
    ['a light chat surface', '#f4f1e8', 'light'],
  ])('gives the browser\'s own controls the look of %s', (_name, background, scheme) => {
    const root = document.createElement('html');
    applyTheme('paper', [{ ...custom, id: 'paper', colors: { ...custom.colors, 'bg-chat': background } }], root);
    expect(root.style.getPropertyValue('color-scheme')).toBe(scheme);
  });
});
