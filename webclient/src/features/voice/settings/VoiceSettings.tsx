import { useEffect, useId, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useSettingsStore } from '../../../stores/settingsStore';
import { SelectField } from '../../../ui';
import styles from './VoiceSettings.module.css';

const THRESHOLD_MIN = -60;
const THRESHOLD_MAX = -10;

type SwitchSetting = 'noiseGateEnabled' | 'rnnoiseEnabled' | 'voiceDebugConsoleEnabled';

/** The devices the browser lists for one direction; labels stay empty until microphone access was granted once. */
export function useMediaDevices(kind: MediaDeviceKind): MediaDeviceInfo[] {
  const [devices, setDevices] = useState<MediaDeviceInfo[]>([]);
  useEffect(() => {
    const media = navigator.mediaDevices;
    if (!media?.enumerateDevices) return undefined;
    let live = true;
    const refresh = () =>
      media
        .enumerateDevices()
        .then((list) => live && setDevices(list.filter((device) => device.kind === kind && device.deviceId !== 'default' && device.deviceId !== '')))
        .catch(() => live && setDevices([]));
    void refresh();
    media.addEventListener?.('devicechange', refresh);
    return () => {
      live = false;
      media.removeEventListener?.('devicechange', refresh);
    };
  }, [kind]);
  return devices;
}

function Switch({ setting }: { setting: SwitchSetting }) {
  const { t } = useTranslation();
  const id = useId();
  const on = useSettingsStore((state) => state.settings[setting]);
  const setSetting = useSettingsStore((state) => state.setSetting);
  return (
    <div className={styles.option}>
      <label htmlFor={id} className={styles.label}>{t(`voice.settings.${setting}.label`)}</label>
      <span id={`${id}-description`} className={styles.description}>{t(`voice.settings.${setting}.description`)}</span>
      <input id={id} type="checkbox" role="switch" aria-describedby={`${id}-description`} className={styles.switch} checked={on} onChange={(event) => setSetting(setting, event.target.checked)} />
    </div>
  );
}

function DeviceChoice({ kind, setting }: { kind: 'audioinput' | 'audiooutput'; setting: 'voiceInputDeviceId' | 'voiceOutputDeviceId' }) {
  const { t } = useTranslation();
  const devices = useMediaDevices(kind);
  const chosen = useSettingsStore((state) => state.settings[setting]);
  const setSetting = useSettingsStore((state) => state.setSetting);
  const options = [{ value: '', label: t('voice.settings.defaultDevice') }];
  devices.forEach((device, index) => options.push({ value: device.deviceId, label: device.label || t('voice.settings.unnamedDevice', { number: index + 1 }) }));
  // A chosen device that is unplugged stays chosen (it comes back), and the default plays meanwhile.
  if (chosen && !devices.some((device) => device.deviceId === chosen)) options.push({ value: chosen, label: t('voice.settings.missingDevice') });
  return (
    <SelectField
      label={t(kind === 'audioinput' ? 'voice.settings.input' : 'voice.settings.output')}
      value={chosen ?? ''}
      options={options}
      onChange={(value) => setSetting(setting, value === '' ? null : value)}
    />
  );
}

/** Voice settings of the user settings: devices, how the microphone opens, and its clean-up. */
export function VoiceSettings() {
  const { t } = useTranslation();
  const thresholdId = useId();
  const mode = useSettingsStore((state) => state.settings.voiceInputMode);
  const gateOn = useSettingsStore((state) => state.settings.noiseGateEnabled);
  const threshold = useSettingsStore((state) => state.settings.noiseGateThreshold);
  const setSetting = useSettingsStore((state) => state.setSetting);
  return (
    <section className={styles.section} aria-label={t('voice.settings.title')}>
      <h3 className={styles.heading}>{t('voice.settings.title')}</h3>
      <DeviceChoice kind="audioinput" setting="voiceInputDeviceId" />
      <DeviceChoice kind="audiooutput" setting="voiceOutputDeviceId" />
      <SelectField
        label={t('voice.settings.mode')}
        value={mode === 'push_to_talk' ? 'push_to_talk' : 'voice_activity'}
        options={[
          { value: 'voice_activity', label: t('voice.settings.voiceActivity') },
          { value: 'push_to_talk', label: t('voice.settings.pushToTalk') },
        ]}
        onChange={(value) => setSetting('voiceInputMode', value)}
      />
      {mode === 'push_to_talk' && <p className={styles.description}>{t('voice.settings.pushToTalkKey', { key: '`' })}</p>}
      <Switch setting="noiseGateEnabled" />
      {gateOn && (
        <div className={styles.threshold}>
          <label htmlFor={thresholdId} className={styles.label}>{t('voice.settings.threshold')}</label>
          <input
            id={thresholdId}
            type="range"
            min={THRESHOLD_MIN}
            max={THRESHOLD_MAX}
            step={1}
            value={threshold}
            className={styles.slider}
            aria-valuetext={t('voice.settings.thresholdValue', { db: threshold })}
            onChange={(event) => setSetting('noiseGateThreshold', Number(event.target.value))}
          />
          <output htmlFor={thresholdId} className={styles.value}>{t('voice.settings.thresholdValue', { db: threshold })}</output>
        </div>
      )}
      <Switch setting="rnnoiseEnabled" />
      <Switch setting="voiceDebugConsoleEnabled" />
    </section>
  );
}
