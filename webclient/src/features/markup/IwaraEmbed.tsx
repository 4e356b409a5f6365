// An Iwara video: played from its best source in the desktop window (a browser page cannot
// reach the site's files), the next source after a playback error, and the card with a link
// when nothing plays or outside the desktop window.
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isDesktopShell } from '../../bridge/desktopBridge';
import { IwaraCard } from './EmbedCards';
import { resolveIwaraSources } from './iwara';
import styles from './Embeds.module.css';
import { GuardedVideo } from './GuardedMedia';

function DesktopIwara({ url, videoId }: { url: string; videoId: string }) {
  const { t } = useTranslation();
  const [sources, setSources] = useState<string[] | null>(null);
  const [at, setAt] = useState(0);
  useEffect(() => {
    let current = true;
    void resolveIwaraSources(videoId).then((found) => current && setSources(found));
    return () => {
      current = false;
    };
  }, [videoId]);
  if (sources === null) {
    return (
      <div className={styles.card} role="status">
        <span className={styles.description}>{t('markup.iwara.resolving')}</span>
      </div>
    );
  }
  if (at >= sources.length) return <IwaraCard url={url} />;
  return <GuardedVideo key={sources[at]} className={styles.media} src={sources[at]} controls preload="metadata" aria-label="Iwara" onError={() => setAt(at + 1)} fallback={<IwaraCard url={url} />} />;
}

export function IwaraEmbed({ url, videoId }: { url: string; videoId: string }) {
  return isDesktopShell() ? <DesktopIwara url={url} videoId={videoId} /> : <IwaraCard url={url} />;
}
