import { fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations, i18n } from '../../../i18n/setup';
import { DEFAULT_SETTINGS } from '../../../settings/defaults';
import { normalizeSettings } from '../../../settings/normalize';
import { useSettingsStore } from '../../../stores/settingsStore';
import { VoiceSettings } from './VoiceSettings';

const device = (kind: MediaDeviceKind, deviceId: string, label: string) => ({ kind, deviceId, label, groupId: 'g' }) as MediaDeviceInfo;

const DEVICES = [
  device('audioinput', 'default', 'Default'),
  device('audioinput', 'mic-1', 'Desk microphone'),
  device('audiooutput', 'default', 'Default'),
  device('audiooutput', 'out-1', 'Speakers'),
  device('audiooutput', 'out-2', ''),
];

beforeAll(async () => {
  await initTranslations('en');
});
beforeEach(() => {
  useSettingsStore.setState({ settings: normalizeSettings({ ...DEFAULT_SETTINGS }) });
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: { enumerateDevices: vi.fn().mockResolvedValue(DEVICES), addEventListener: vi.fn(), removeEventListener: vi.fn() },
  });
});
afterEach(() => {
  Reflect.deleteProperty(navigator, 'mediaDevices');
});

describe('voice settings', () => {
  it('lists each direction’s devices after the default, and stores the choice (the default as none)', async () => {
    render(<VoiceSettings />);
    const output = screen.getByLabelText('Output device');
    await screen.findByRole('option', { name: 'Speakers' });
    expect([...(output as HTMLSelectElement).options].map((option) => option.text)).toEqual(['Default', 'Speakers', 'Device 2']);
    fireEvent.change(output, { target: { value: 'out-1' } });
    expect(useSettingsStore.getState().settings.voiceOutputDeviceId).toBe('out-1');
    fireEvent.change(output, { target: { value: '' } });
    expect(useSettingsStore.getState().settings.voiceOutputDeviceId).toBeNull();
    expect([...(screen.getByLabelText('Input device') as HTMLSelectElement).options].map((option) => option.text)).toEqual(['Default', 'Desk microphone']);
  });

  it('keeps an unplugged chosen device chosen, named as not connected', async () => {
    useSettingsStore.getState().setSetting('voiceInputDeviceId', 'usb-headset');
    render(<VoiceSettings />);
    const input = screen.getByLabelText('Input device') as HTMLSelectElement;
    await screen.findByRole('option', { name: 'Desk microphone' });
    expect(input.value).toBe('usb-headset');
    expect(input.selectedOptions[0]?.text).toBe('Chosen device (not connected)');
  });

  it('switches to push to talk with its key, and sets the gate threshold', async () => {
    render(<VoiceSettings />);
    fireEvent.change(screen.getByLabelText('Input mode'), { target: { value: 'push_to_talk' } });
    expect(useSettingsStore.getState().settings.voiceInputMode).toBe('push_to_talk');
    expect(screen.getByText('Hold ` to talk.')).toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Noise gate threshold'), { target: { value: '-25' } });
    expect(useSettingsStore.getState().settings.noiseGateThreshold).toBe(-25);
    fireEvent.click(screen.getByRole('switch', { name: 'Noise gate' }));
    expect(screen.queryByLabelText('Noise gate threshold')).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('switch', { name: 'Noise suppression' }));
    expect(useSettingsStore.getState().settings.rnnoiseEnabled).toBe(false);
    await screen.findByRole('option', { name: 'Speakers' });
  });

  it('reads in Spanish', async () => {
    await i18n.changeLanguage('es');
    render(<VoiceSettings />);
    expect(screen.getByRole('region', { name: 'Voz' })).toBeInTheDocument();
    expect(screen.getByRole('switch', { name: 'Supresión de ruido' })).toBeInTheDocument();
    await screen.findByRole('option', { name: 'Speakers' });
    await i18n.changeLanguage('en');
  });
});
