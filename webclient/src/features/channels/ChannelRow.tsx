import { Ellipsis } from 'lucide-react';
import { useRef, type LiHTMLAttributes } from 'react';
import { useTranslation } from 'react-i18next';
import type { Channel } from '../../stores/channelStore';
import { IconButton, Menu, classNames, type MenuItem } from '../../ui';
import { badgeText, type ChannelIndicator } from './channelIndicators';
import { ChannelTypeIcon } from './ChannelTypeIcon';
import styles from './ChannelSidebar.module.css';

interface ChannelRowProps {
  channel: Channel;
  active: boolean;
  indicator: ChannelIndicator;
  menuItems: MenuItem[];
  onOpen: () => void;
  /** A voice channel's row takes voice members dragged onto it. */
  dropTarget?: Pick<LiHTMLAttributes<HTMLLIElement>, 'onDragOver' | 'onDrop'>;
}

/** Shift+F10 and the context-menu key open a control's menu from the keyboard. */
const opensMenu = (event: React.KeyboardEvent) => event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);

/**
 * One channel: a button named exactly by the channel's name (its state is in attributes),
 * the mention badge beside it, and its options menu (also on right click).
 */
export function ChannelRow({ channel, active, indicator, menuItems, onOpen, dropTarget }: ChannelRowProps) {
  const { t } = useTranslation();
  const rowRef = useRef<HTMLLIElement>(null);
  const openMenu = () => rowRef.current?.querySelector<HTMLButtonElement>('button[aria-haspopup="menu"]')?.click();
  return (
    <li ref={rowRef} className={classNames(styles.row, active && styles.activeRow, indicator.muted && styles.mutedRow)} {...dropTarget}>
      <button
        type="button"
        className={classNames(styles.channelButton, active && styles.active, indicator.unread && styles.unread)}
        aria-current={active ? 'page' : undefined}
        data-unread={indicator.unread ? 'true' : undefined}
        data-muted={indicator.muted ? 'true' : undefined}
        data-nav-item=""
        aria-keyshortcuts="Shift+F10"
        title={indicator.muted ? t('channels.muted') : undefined}
        onClick={onOpen}
        onContextMenu={(event) => {
          event.preventDefault();
          openMenu();
        }}
        onKeyDown={(event) => {
          if (!opensMenu(event)) return;
          event.preventDefault();
          openMenu();
        }}
      >
        {indicator.unread && <span className={styles.unreadPip} aria-hidden="true" />}
        <ChannelTypeIcon type={channel.type} />
        <span className={styles.channelName}>{channel.name}</span>
      </button>
      {indicator.mentions > 0 && (
        <span className={styles.mentionBadge} role="img" aria-label={t('channels.mentions', { count: indicator.mentions })}>
          {badgeText(indicator.mentions)}
        </span>
      )}
      <div className={styles.rowMenu}>
        <Menu
          label={t('channels.menu.channel')}
          items={menuItems}
          trigger={(props) => <IconButton {...props} size="small" label={t('channels.menu.channel')} icon={<Ellipsis size={16} />} tabIndex={-1} />}
        />
      </div>
    </li>
  );
}
