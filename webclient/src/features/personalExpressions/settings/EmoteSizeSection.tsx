import { useEffect, useId, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { realmExpressionManifest } from '../../../api/endpoints/emotePicker';
import { useAuthStore } from '../../../stores/authStore';
import { useServerStore } from '../../../stores/serverStore';
import { useSettingsStore } from '../../../stores/settingsStore';
import { classNames } from '../../../ui/classNames';
import { EMOTE_PIXELS, entryAddress, httpOrigin, type ManifestEntry } from '../../markup';
import { EMOTE_SIZES, sizeIndex } from '../model/sizes';
import styles from './EmoteSettings.module.css';

const PREVIEW_COUNT = 3;
// Drawn when neither the user nor the realm shown has emotes of their own.
const FALLBACK_PREVIEW = ['😀', '🎉', '👍'];

type Preview = { kind: 'image'; name: string; url: string } | { kind: 'emoji'; name: string; emoji: string };

function usePreviewEmotes(personal: readonly { name: string; url: string | null }[]): Preview[] | null {
  const realmUrl = useServerStore((state) => state.activeServerUrl) ?? useAuthStore.getState().serverUrl;
  const [realmEmotes, setRealmEmotes] = useState<Preview[] | null>(realmUrl ? null : []);
  useEffect(() => {
    const origin = realmUrl ? httpOrigin(realmUrl) : null;
    if (!origin) return undefined;
    let live = true;
    realmExpressionManifest(origin)
      .then((manifest) => {
        const entries = Array.isArray(manifest.emotes) ? (manifest.emotes as ManifestEntry[]) : [];
        return entries.flatMap((entry): Preview[] => {
          const url = entryAddress(entry, origin, EMOTE_PIXELS);
          return url && typeof entry.name === 'string' ? [{ kind: 'image', name: entry.name, url }] : [];
        });
      })
      .catch(() => [])
      .then((found) => live && setRealmEmotes(found));
    return () => {
      live = false;
    };
  }, [realmUrl]);
  if (realmEmotes === null) return null;
  const own = personal.flatMap((entry): Preview[] => (entry.url ? [{ kind: 'image', name: entry.name, url: entry.url }] : []));
  const found = [...own, ...realmEmotes].slice(0, PREVIEW_COUNT);
  return found.length > 0 ? found : FALLBACK_PREVIEW.map((emoji) => ({ kind: 'emoji', name: emoji, emoji }));
}

/** The emote size setting: eight steps, and samples drawn at the chosen one. */
export function EmoteSizeSection({ personal }: { personal: readonly { name: string; url: string | null }[] }) {
  const { t } = useTranslation();
  const id = useId();
  const size = useSettingsStore((state) => state.settings.emoteSizePx);
  const setSetting = useSettingsStore((state) => state.setSetting);
  const previews = usePreviewEmotes(personal);
  const at = sizeIndex(size);
  return (
    <section className={styles.section} aria-labelledby={`${id}-title`}>
      <h3 id={`${id}-title`} className={styles.title}>{t('personalExpressions.title')}</h3>
      <p className={styles.hint}>{t('personalExpressions.sizeHint')}</p>
      <input
        type="range"
        className={styles.slider}
        min={0}
        max={EMOTE_SIZES.length - 1}
        step={1}
        value={at}
        aria-label={t('personalExpressions.sizeLabel')}
        aria-valuetext={`${EMOTE_SIZES[at]}px`}
        onChange={(event) => setSetting('emoteSizePx', EMOTE_SIZES[Number(event.target.value)])}
      />
      <div className={styles.ticks} aria-hidden="true">
        {EMOTE_SIZES.map((option) => (
          <span key={option} className={classNames(styles.tick, option === EMOTE_SIZES[at] && styles.tickChosen)}>
            {t('personalExpressions.sizeOption', { size: option })}
          </span>
        ))}
      </div>
      <p className={styles.label}>{t('personalExpressions.previewSize', { size: EMOTE_SIZES[at] })}</p>
      <div className={styles.preview} style={{ '--emote-size': `${EMOTE_SIZES[at]}px` } as CSSProperties}>
        {previews === null ? (
          <span className={styles.hint}>{t('personalExpressions.loadingPreview')}</span>
        ) : (
          previews.map((preview) =>
            preview.kind === 'image' ? (
              <img key={preview.name} src={preview.url} alt={preview.name} title={preview.name} className={styles.previewImage} />
            ) : (
              <span key={preview.name} role="img" aria-label={preview.name} className={styles.previewEmoji}>
                {preview.emoji}
              </span>
            ),
          )
        )}
      </div>
    </section>
  );
}
