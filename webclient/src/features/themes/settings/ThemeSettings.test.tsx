import { fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { initTranslations } from '../../../i18n/setup';
import { useSettingsStore } from '../../../stores/settingsStore';
import { THEME_COLOR_KEYS } from '../themeIds';
import { ThemeSettings } from './ThemeSettings';

const themeFile = (content: string) => new File([content], 'theme.json', { type: 'application/json' });
const colors = Object.fromEntries(THEME_COLOR_KEYS.map((key) => [key, '#223344']));

describe('ThemeSettings', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it('shows the rejection message of a bad file', async () => {
    render(<ThemeSettings />);
    fireEvent.change(screen.getByTestId('theme-file'), { target: { files: [themeFile(JSON.stringify({ themeName: 'X' }))] } });
    expect(await screen.findByRole('alert')).toHaveTextContent('Invalid theme: missing "colors" object.');
  });

  it('imports, applies and removes a custom theme', async () => {
    render(<ThemeSettings />);
    fireEvent.change(screen.getByTestId('theme-file'), { target: { files: [themeFile(JSON.stringify({ themeName: 'Sea Glass', colors }))] } });
    // Reading the file is asynchronous; on a busy machine it can take longer than the default second.
    const remove = await screen.findByRole('button', { name: 'Remove Sea Glass' }, { timeout: 5_000 });
    expect(useSettingsStore.getState().settings.theme).toBe('sea-glass');
    expect(screen.getByRole('button', { name: /Sea Glass/, pressed: true })).toBeInTheDocument();
    fireEvent.click(remove);
    expect(useSettingsStore.getState().settings.theme).toBe('dark-wren');
    expect(screen.queryByRole('button', { name: 'Remove Sea Glass' })).not.toBeInTheDocument();
  });
});
