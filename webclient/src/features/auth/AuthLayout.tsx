import { ArrowLeft } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { publicAssetUrl } from '../../storage/assetUrl';
import { Button } from '../../ui';
import styles from './AuthLayout.module.css';

export interface AuthLayoutProps {
  title: string;
  /** A short line above the title. */
  eyebrow?: string;
  subtitle?: string;
  badge: ReactNode;
  onBack?: () => void;
  children: ReactNode;
}

/** The frame of every sign-in screen: brand bar, back button and one centred card. */
export function AuthLayout({ title, eyebrow, subtitle, badge, onBack, children }: AuthLayoutProps) {
  const { t } = useTranslation();
  return (
    <div className={styles.screen}>
      <div className={styles.glow} aria-hidden="true" />
      <header className={styles.bar}>
        <span className={styles.brand}>
          <img src={publicAssetUrl('favicon.svg')} alt="" width={32} height={32} />
          {t('auth.brand')}
        </span>
        {onBack && (
          <Button variant="ghost" icon={<ArrowLeft size={18} aria-hidden="true" />} onClick={onBack}>
            {t('auth.back')}
          </Button>
        )}
      </header>
      <main className={styles.main}>
        <section className={styles.card} aria-labelledby="auth-title">
          <div className={styles.header}>
            <span className={styles.badge} aria-hidden="true">{badge}</span>
            <div>
              {eyebrow && <p className={styles.eyebrow}>{eyebrow}</p>}
              <h1 id="auth-title" className={styles.title}>{title}</h1>
              {subtitle && <p className={styles.subtitle}>{subtitle}</p>}
            </div>
          </div>
          {children}
        </section>
      </main>
    </div>
  );
}

export function AuthTabs<T extends string>({ tabs, value, onChange, label }: { tabs: Array<{ id: T; label: string }>; value: T; onChange: (id: T) => void; label: string }) {
  return (
    <div className={styles.tabs} role="tablist" aria-label={label}>
      {tabs.map((tab) => (
        <button
          key={tab.id}
          type="button"
          role="tab"
          aria-selected={tab.id === value}
          className={tab.id === value ? `${styles.tab} ${styles.tabActive}` : styles.tab}
          onClick={() => onChange(tab.id)}
        >
          {tab.label}
        </button>
      ))}
    </div>
  );
}

export function FormError({ message }: { message: string | null }) {
  if (!message) return null;
  return (
    <p className={styles.error} role="alert">
      {message}
    </p>
  );
}

export { styles as authStyles };
