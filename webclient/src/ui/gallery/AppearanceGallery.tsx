import { SETTINGS_PAGES } from '../../features/registry';
import { useThemeSync } from '../../features/themes';
import styles from './DialogGallery.module.css';

/** The appearance settings page as the settings dialog shows it, with themes applied as picked. */
export function AppearanceGallery() {
  useThemeSync();
  const Page = SETTINGS_PAGES.find((page) => page.id === 'appearance')?.page;
  return <div className={styles.panel}>{Page && <Page />}</div>;
}
