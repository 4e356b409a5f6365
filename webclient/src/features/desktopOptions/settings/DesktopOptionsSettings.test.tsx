import { fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { installDesktopBridgeForTest } from '../../../bridge/desktopBridge';
import { initTranslations, i18n } from '../../../i18n/setup';
import { useSettingsStore } from '../../../stores/settingsStore';
import { DesktopOptionsSettings } from './DesktopOptionsSettings';

describe('DesktopOptionsSettings', () => {
  beforeAll(async () => {
    await initTranslations('en');
  });

  it('shows nothing in a plain browser', () => {
    const { container } = render(<DesktopOptionsSettings />);
    expect(container).toBeEmptyDOMElement();
  });

  it.each([
    ['Open Wrenhold on Startup', 'Automatically launch when Windows starts', 'openOnStartup'],
    ['Close Button Minimizes to Tray', 'Keep Wrenhold running in the system tray instead of closing', 'minimizeToTray'],
    ['Open Links in Wrenhold', 'Open links and embeds in an in-app window instead of your default browser', 'openLinksInApp'],
  ] as const)('"%s" (%s) switches %s on and off', (label, description, key) => {
    installDesktopBridgeForTest({});
    render(<DesktopOptionsSettings />);
    const toggle = screen.getByRole('switch', { name: label });
    expect(toggle).toHaveAccessibleDescription(description);
    expect(toggle).not.toBeChecked();
    fireEvent.click(toggle);
    expect(useSettingsStore.getState().settings[key]).toBe(true);
    fireEvent.click(toggle);
    expect(useSettingsStore.getState().settings[key]).toBe(false);
  });

  it('reads the switches in Spanish', async () => {
    installDesktopBridgeForTest({});
    await i18n.changeLanguage('es');
    render(<DesktopOptionsSettings />);
    expect(screen.getByRole('switch', { name: 'Abrir Wrenhold al iniciar' })).toBeInTheDocument();
    await i18n.changeLanguage('en');
  });
});
