import { ChevronDown, ChevronRight, Ellipsis, Plus } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Category } from '../../stores/channelStore';
import { useUIStore } from '../../stores/uiStore';
import { IconButton, Menu, type MenuItem } from '../../ui';
import styles from './ChannelSidebar.module.css';

interface CategorySectionProps {
  serverUrl: string;
  /** null: the channels outside any category, under a plain heading. */
  category: Category | null;
  collapsed: boolean;
  onToggle: () => void;
  canManage: boolean;
  menuItems: MenuItem[];
  children: ReactNode;
}

/** A category: its heading folds the channels away; managers get its actions beside it. */
export function CategorySection({ serverUrl, category, collapsed, onToggle, canManage, menuItems, children }: CategorySectionProps) {
  const { t } = useTranslation();
  if (!category) {
    return (
      <section aria-label={t('channels.uncategorized')}>
        <h2 className={styles.categoryHeading}>
          <span className={styles.categoryLabel}>{t('channels.uncategorized')}</span>
        </h2>
        <ul className={styles.channelGroup}>{children}</ul>
      </section>
    );
  }
  const Chevron = collapsed ? ChevronRight : ChevronDown;
  return (
    <section aria-label={category.name} className={styles.category}>
      <h2 className={styles.categoryHeading}>
        <button
          type="button"
          className={styles.categoryToggle}
          aria-expanded={!collapsed}
          title={collapsed ? t('channels.expand', { category: category.name }) : t('channels.collapse', { category: category.name })}
          data-nav-item=""
          onClick={onToggle}
        >
          <Chevron size={14} aria-hidden="true" />
          <span className={styles.categoryLabel}>{category.name}</span>
        </button>
        {canManage && (
          <span className={styles.categoryTools}>
            <IconButton
              size="small"
              label={t('channels.menu.createChannel')}
              icon={<Plus size={16} />}
              tabIndex={-1}
              onClick={() => useUIStore.getState().openModal('CreateChannelModal', { serverUrl, categoryId: category.id })}
            />
            <Menu
              label={t('channels.menu.category')}
              items={menuItems}
              trigger={(props) => <IconButton {...props} size="small" label={t('channels.menu.category')} icon={<Ellipsis size={16} />} />}
            />
          </span>
        )}
      </h2>
      <ul className={styles.channelGroup}>{children}</ul>
    </section>
  );
}
