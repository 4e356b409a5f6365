import { Sparkles } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { isDesktopShell } from '../../bridge/desktopBridge';
import { clearCachesAndReload } from '../../lifecycle/hardReload';
import { useVersionStore, type VersionData } from '../../stores/versionStore';
import { Button, showToast } from '../../ui';
import { isNewerVersion } from './compareVersions';
import styles from './VersionBanner.module.css';
import { queueDesktopUpdate } from './queueDesktopUpdate';

export const shouldShowVersionBanner = (state: VersionData): boolean =>
  !state.dismissed && state.recommendedVersion != null && isNewerVersion(state.recommendedVersion, state.clientVersion);

export function VersionBanner() {
  const { t } = useTranslation();
  const visible = useVersionStore(shouldShowVersionBanner);
  const clientVersion = useVersionStore((state) => state.clientVersion);
  const recommended = useVersionStore((state) => state.recommendedVersion);
  const dismiss = useVersionStore((state) => state.dismiss);
  if (!visible || !recommended) return null;

  const forceDesktopUpdate = async () => {
    const result = await queueDesktopUpdate({ ok: t('version.queueOk'), failed: t('version.queueFailed') });
    showToast(result.message, result.ok ? 'success' : 'error');
  };

  return (
    <div className={styles.banner} role="region" aria-label={t('version.updateReload')}>
      <Sparkles className={styles.icon} size={18} aria-hidden="true" />
      <p className={styles.text}>
        {t('version.banner', { recommended, client: clientVersion })}
        <span className={styles.line}>{t('version.bannerLine')}</span>
      </p>
      <div className={styles.actions}>
        <Button variant="primary" size="small" onClick={() => void clearCachesAndReload()}>{t('version.updateReload')}</Button>
        {isDesktopShell() && (
          <Button size="small" onClick={() => void forceDesktopUpdate()}>{t('version.forceDesktop')}</Button>
        )}
        <Button variant="ghost" size="small" onClick={dismiss}>{t('version.dismiss')}</Button>
      </div>
    </div>
  );
}
