import { Trash2, Upload } from 'lucide-react';
import { useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useSettingsStore } from '../../../stores/settingsStore';
import { Button, IconButton } from '../../../ui';
import { classNames } from '../../../ui/classNames';
import { BUILT_IN_SWATCHES } from '../builtInSwatches';
import { useCustomThemesStore } from '../customThemesStore';
import { readFileText } from '../readFileText';
import { downloadThemeTemplate } from '../themeTemplate';
import { BUILT_IN_THEME_IDS } from '../themeIds';
import styles from './ThemeSettings.module.css';

function Swatches({ colors }: { colors: string[] }) {
  return (
    <span className={styles.swatches} aria-hidden="true">
      {colors.map((color, index) => (
        // Preview dots show the theme's own colours, whatever theme is active.
        <span key={index} className={styles.swatch} style={{ background: color }} />
      ))}
    </span>
  );
}

/** Appearance: pick a built-in theme, import, apply and remove custom themes. */
export function ThemeSettings() {
  const { t } = useTranslation();
  const active = useSettingsStore((state) => state.settings.theme);
  const setSetting = useSettingsStore((state) => state.setSetting);
  const customThemes = useCustomThemesStore((state) => state.themes);
  const importThemeText = useCustomThemesStore((state) => state.importThemeText);
  const removeTheme = useCustomThemesStore((state) => state.removeTheme);
  const [error, setError] = useState<string | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    // An unreadable file gets the same message as one that is not JSON.
    const text = await readFileText(file).catch(() => '');
    const result = importThemeText(text);
    setError(result.ok ? null : result.message);
  };

  return (
    <section className={styles.section} aria-label={t('themes.label')}>
      <h3 className={styles.heading}>{t('themes.label')}</h3>
      <ul className={styles.grid}>
        {BUILT_IN_THEME_IDS.map((id) => (
          <li key={id}>
            <button
              type="button"
              aria-pressed={active === id}
              className={classNames(styles.tile, active === id && styles.selected)}
              onClick={() => setSetting('theme', id)}
            >
              <Swatches colors={BUILT_IN_SWATCHES[id]} />
              {t(`themes.names.${id}`)}
            </button>
          </li>
        ))}
        {customThemes.map((theme) => (
          <li key={theme.id} className={styles.customRow}>
            <button
              type="button"
              aria-pressed={active === theme.id}
              className={classNames(styles.tile, active === theme.id && styles.selected)}
              onClick={() => setSetting('theme', theme.id)}
            >
              <Swatches colors={[theme.colors['bg-deepest'], theme.colors['bg-chat'], theme.colors.accent]} />
              {theme.themeName}
            </button>
            <IconButton
              label={t('themes.remove', { theme: theme.themeName })}
              icon={<Trash2 size={16} />}
              size="small"
              onClick={() => removeTheme(theme.id)}
            />
          </li>
        ))}
      </ul>
      {error && <p className={styles.error} role="alert">{error}</p>}
      <div className={styles.actions}>
        <input ref={fileInput} type="file" accept="application/json,.json" hidden onChange={(event) => void onFile(event)} data-testid="theme-file" />
        <Button icon={<Upload size={16} aria-hidden="true" />} onClick={() => fileInput.current?.click()}>{t('themes.import')}</Button>
        {/* The label carries its own arrow. */}
        <Button variant="ghost" onClick={() => void downloadThemeTemplate()}>
          {t('themes.downloadTemplate')}
        </Button>
      </div>
    </section>
  );
}
