import { Ellipsis } from 'lucide-react';
import { Fragment, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useAuthStore } from '../../stores/authStore';
import { useChannelStore } from '../../stores/channelStore';
import { useMessageStore } from '../../stores/messageStore';
import { useUIStore } from '../../stores/uiStore';
import { IconButton, Menu } from '../../ui';
import { BotDmsEntry } from '../bots';
import { PERMISSIONS, ownerOrHas, useOwnerOrCan } from '../permissions';
import { canOpenRealmSettings } from '../realmAdmin';
import { VoiceBar, VoiceChannelMembers, joinVoiceChannel, voiceChannelDropHandlers } from '../voice';
import { loadChannelPrefs, setActiveChannel } from './activeChannel';
import { CategorySection } from './CategorySection';
import { groupChannels } from './channelGroups';
import { channelIndicator, newestOtherMessageAt } from './channelIndicators';
import { ChannelRow } from './ChannelRow';
import styles from './ChannelSidebar.module.css';
import { categoryMenuItems, channelMenuItems } from './menuItems';
import { UserPanel } from './UserPanel';

/** Arrow keys, Home and End move between the list's channels and category headings. */
function moveFocus(event: React.KeyboardEvent<HTMLElement>) {
  if (event.defaultPrevented || !['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(event.key)) return;
  const items = Array.from(event.currentTarget.querySelectorAll<HTMLElement>('[data-nav-item]'));
  const index = items.indexOf(document.activeElement as HTMLElement);
  if (index < 0) return;
  event.preventDefault();
  const target = { ArrowDown: index + 1, ArrowUp: index - 1, Home: 0, End: items.length - 1 }[event.key as 'Home'];
  items[Math.min(Math.max(target, 0), items.length - 1)]?.focus();
}

/** A realm's channel list: sections by category, unread and mention state, and the managers' actions. */
export function ChannelSidebar({ url, realmName }: { url: string; realmName: string }) {
  const { t } = useTranslation();
  const channels = useChannelStore((state) => state.channels);
  const categories = useChannelStore((state) => state.categories);
  const activeChannelId = useChannelStore((state) => state.activeChannelId);
  const unread = useChannelStore((state) => state.unread);
  const mentions = useChannelStore((state) => state.mentions);
  const prefs = useChannelStore((state) => state.channelPrefs);
  const messagesByChannel = useMessageStore((state) => state.messagesByChannel);
  const user = useAuthStore((state) => state.user);
  const canManageRealm = useOwnerOrCan(PERMISSIONS.MANAGE_CHANNELS);
  const canManageWebhooks = useOwnerOrCan(PERMISSIONS.MANAGE_WEBHOOKS);
  const canOpenSettings = canOpenRealmSettings(user);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    void loadChannelPrefs(url);
  }, [url]);

  const toggle = (categoryId: string) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (!next.delete(categoryId)) next.add(categoryId);
      return next;
    });

  const groups = groupChannels(channels, categories);
  const categoryIds = groups.flatMap((group) => (group.category ? [group.category.id] : []));
  const self = user ? { id: user.id, username: user.username } : null;

  return (
    <aside className={styles.sidebar} aria-label={t('channels.list')}>
      <header className={styles.realmHeader}>
        <h1>
          {canOpenSettings ? (
            <button
              type="button"
              className={styles.realmNameButton}
              title={t('realmAdmin.openSettings')}
              onClick={() => useUIStore.getState().openModal('ServerSettingsModal', { serverUrl: url })}
            >
              {realmName}
            </button>
          ) : (
            realmName
          )}
        </h1>
        <BotDmsEntry serverUrl={url} />
        {canManageRealm && (
          <Menu
            label={t('channels.menu.realm')}
            items={[
              { id: 'channel', label: t('channels.menu.createChannel'), onSelect: () => useUIStore.getState().openModal('CreateChannelModal', { serverUrl: url }) },
              { id: 'category', label: t('channels.menu.createCategory'), onSelect: () => useUIStore.getState().openModal('CreateCategoryModal', { serverUrl: url }) },
            ]}
            trigger={(props) => <IconButton {...props} size="small" label={t('channels.menu.realm')} icon={<Ellipsis size={18} />} />}
          />
        )}
      </header>
      <nav className={styles.channelList} aria-label={t('channels.list')} onKeyDown={moveFocus}>
        {groups.length === 0 && <p className={styles.empty}>{t('channels.noChannels')}</p>}
        {groups.map(({ category, channels: members }) => {
          const isCollapsed = category !== null && collapsed.has(category.id);
          const siblingIds = members.map((channel) => channel.id);
          // A folded category still shows the channel that is open.
          const shown = isCollapsed ? members.filter((channel) => channel.id === activeChannelId) : members;
          return (
            <CategorySection
              key={category?.id ?? 'loose'}
              serverUrl={url}
              category={category}
              collapsed={isCollapsed}
              onToggle={() => category && toggle(category.id)}
              canManage={canManageRealm}
              menuItems={category ? categoryMenuItems(t, url, category, categoryIds, canManageWebhooks) : []}
            >
              {shown.map((channel) => {
                const active = channel.id === activeChannelId;
                const indicator = channelIndicator({
                  active,
                  unreadCount: unread[channel.id],
                  mentionCount: mentions[channel.id],
                  prefs: prefs[channel.id],
                  newestOtherMessageAt: newestOtherMessageAt(messagesByChannel[channel.id], self),
                });
                const items = channelMenuItems({
                  t,
                  serverUrl: url,
                  channel,
                  siblingIds,
                  categories,
                  canManage: ownerOrHas(user, PERMISSIONS.MANAGE_CHANNELS, { effective_permissions: channel.effective_permissions }),
                  canManageWebhooks: ownerOrHas(user, PERMISSIONS.MANAGE_WEBHOOKS, { effective_permissions: channel.effective_permissions }),
                  muted: indicator.muted,
                });
                if (channel.type !== 'voice') {
                  return <ChannelRow key={channel.id} channel={channel} active={active} indicator={indicator} menuItems={items} onOpen={() => setActiveChannel(url, channel.id)} />;
                }
                // Opening a voice channel also joins it; its members are listed below it.
                return (
                  <Fragment key={channel.id}>
                    <ChannelRow
                      channel={channel}
                      active={active}
                      indicator={indicator}
                      menuItems={items}
                      dropTarget={voiceChannelDropHandlers(channel.id)}
                      onOpen={() => {
                        setActiveChannel(url, channel.id);
                        void joinVoiceChannel(channel.id);
                      }}
                    />
                    <VoiceChannelMembers channelId={channel.id} channelName={channel.name} />
                  </Fragment>
                );
              })}
              {!isCollapsed && category && members.length === 0 && <li className={styles.empty}>{t('channels.emptyCategory')}</li>}
            </CategorySection>
          );
        })}
      </nav>
      <VoiceBar />
      <UserPanel />
    </aside>
  );
}
