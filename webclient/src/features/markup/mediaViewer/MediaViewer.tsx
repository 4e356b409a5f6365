// The media viewer: one attachment at a time over the whole window, with the sender, the
// way to the neighbours (buttons and arrow keys), download, open and forward. Focus stays
// inside while it is open and goes back where it was when it closes.
import { ChevronLeft, ChevronRight, Download, ExternalLink as OpenIcon, Forward, X } from 'lucide-react';
import { useEffect, useRef, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { ExternalLink, openExternally } from '../MarkupLink';
import { SensitiveCover } from '../SensitiveCover';
import { useMediaViewerStore, type ViewerItem, type ViewerSession } from './mediaViewerStore';
import styles from './MediaViewer.module.css';
import { GuardedImg, GuardedVideo } from '../GuardedMedia';

const FOCUSABLE = 'button:not([disabled]), [href], video[controls], [tabindex]:not([tabindex="-1"])';

function trapTab(event: KeyboardEvent, panel: HTMLElement | null): void {
  if (!panel) return;
  const items = Array.from(panel.querySelectorAll<HTMLElement>(FOCUSABLE));
  if (items.length === 0) return;
  const first = items[0];
  const last = items[items.length - 1];
  const inside = panel.contains(document.activeElement);
  if (event.shiftKey && (document.activeElement === first || !inside)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (document.activeElement === last || !inside)) {
    event.preventDefault();
    first.focus();
  }
}

function Media({ item }: { item: ViewerItem }) {
  if (!item.url) return <span className={styles.fileName}>{item.name}</span>;
  if (item.kind === 'image') return <GuardedImg className={styles.media} src={item.url} alt={item.name} />;
  if (item.kind === 'video') return <GuardedVideo className={styles.media} src={item.url} controls preload="metadata" aria-label={item.name} />;
  return (
    <ExternalLink url={item.url} className={styles.fileName}>
      {item.name}
    </ExternalLink>
  );
}

function Sender({ session }: { session: ViewerSession }) {
  if (!session.senderName) return null;
  return (
    <span className={styles.sender}>
      {session.senderAvatar ? (
        <img className={styles.avatar} src={session.senderAvatar} alt="" />
      ) : (
        <span className={styles.avatar} aria-hidden="true">
          {session.senderName.slice(0, 1).toUpperCase()}
        </span>
      )}
      <span className={styles.senderName}>{session.senderName}</span>
    </span>
  );
}

function ViewerPanel({ session }: { session: ViewerSession }) {
  const { t } = useTranslation();
  const { closeViewer, step, openForward } = useMediaViewerStore.getState();
  const panel = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  const item = session.items[session.index];
  const several = session.items.length > 1;

  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    closeButton.current?.focus();
    return () => previous?.focus?.();
  }, []);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Escape') {
      event.stopPropagation();
      closeViewer();
    } else if (event.key === 'Tab') {
      trapTab(event, panel.current);
    } else if (several && (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
      // A focused video keeps its arrow keys for seeking.
      if ((event.target as HTMLElement).tagName === 'VIDEO') return;
      event.preventDefault();
      step(event.key === 'ArrowLeft' ? -1 : 1);
    }
  };

  return (
    <div className={styles.backdrop} onMouseDown={(event) => event.target === event.currentTarget && closeViewer()}>
      <div ref={panel} className={styles.panel} role="dialog" aria-modal="true" aria-label={t('markup.viewer.label')} onKeyDown={onKeyDown}>
        <div className={styles.bar}>
          <Sender session={session} />
          <span className={styles.title} title={item.name}>
            {item.name}
          </span>
          {several && <span className={styles.position}>{t('markup.viewer.position', { at: session.index + 1, count: session.items.length })}</span>}
          {item.url && (
            <>
              <button type="button" className={styles.tool} onClick={() => openForward(item.url)} aria-label={t('markup.viewer.forward')} title={t('markup.viewer.forward')}>
                <Forward size={18} />
              </button>
              <a
                className={styles.tool}
                href={item.url}
                download={item.name}
                target="_blank"
                rel="noreferrer noopener"
                onClick={(event) => openExternally(event, item.url)}
                aria-label={t('markup.viewer.download')}
                title={t('markup.viewer.download')}
              >
                <Download size={18} />
              </a>
              <a
                className={styles.tool}
                href={item.url}
                target="_blank"
                rel="noreferrer noopener"
                onClick={(event) => openExternally(event, item.url)}
                aria-label={t('markup.viewer.open')}
                title={t('markup.viewer.open')}
              >
                <OpenIcon size={18} />
              </a>
            </>
          )}
          <button ref={closeButton} type="button" className={styles.tool} onClick={closeViewer} aria-label={t('markup.viewer.close')} title={t('markup.viewer.close')}>
            <X size={20} />
          </button>
        </div>
        <div className={styles.stage}>
          {several && (
            <button type="button" className={`${styles.nav} ${styles.previous}`} onClick={() => step(-1)} aria-label={t('markup.viewer.previous')}>
              <ChevronLeft size={28} />
            </button>
          )}
          <SensitiveCover key={`${session.index} ${item.url}`} tags={item.tags}>
            <Media item={item} />
          </SensitiveCover>
          {several && (
            <button type="button" className={`${styles.nav} ${styles.next}`} onClick={() => step(1)} aria-label={t('markup.viewer.next')}>
              <ChevronRight size={28} />
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

/** Draws the viewer while one is open; mounted once for the whole page. */
export function MediaViewer() {
  const session = useMediaViewerStore((state) => state.session);
  if (!session || typeof document === 'undefined') return null;
  return createPortal(<ViewerPanel session={session} />, document.body);
}
