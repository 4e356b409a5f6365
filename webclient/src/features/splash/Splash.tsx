import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { publicAssetUrl } from '../../storage/assetUrl';
import { classNames } from '../../ui/classNames';
import styles from './Splash.module.css';
import { SPLASH_FADE_START_MS, SPLASH_REMOVE_MS } from './splashPlan';

export function Splash({ visible: initiallyVisible }: { visible: boolean }) {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<'shown' | 'fading' | 'gone'>(initiallyVisible ? 'shown' : 'gone');

  useEffect(() => {
    if (!initiallyVisible) return undefined;
    const fade = setTimeout(() => setPhase('fading'), SPLASH_FADE_START_MS);
    const remove = setTimeout(() => setPhase('gone'), SPLASH_REMOVE_MS);
    return () => {
      clearTimeout(fade);
      clearTimeout(remove);
    };
  }, [initiallyVisible]);

  if (phase === 'gone') return null;
  return (
    <div className={classNames(styles.splash, phase === 'fading' && styles.fading)} data-testid="splash" role="img" aria-label={t('splash.label')}>
      <img className={styles.image} src={publicAssetUrl('Wrenhold.png')} width={160} height={160} alt="" />
    </div>
  );
}
