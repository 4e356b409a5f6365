// The context actions of a channel and of a category, as menu entries. Entries a user may not
// use are left out rather than shown disabled.
import type { TFunction } from 'i18next';
import type { Category, Channel } from '../../stores/channelStore';
import { useUIStore } from '../../stores/uiStore';
import { showToast, type MenuItem } from '../../ui';
import type { ActionResult } from './actionResult';
import { markChannelRead, setChannelPrefs } from './activeChannel';
import { reorderCategories } from './categoryActions';
import { duplicateChannel, moveChannelCategory, reorderChannels } from './channelActions';
import { movedIds } from './channelGroups';

/** Runs an action from a menu; its failure is told in a toast, as the menu is gone by then. */
function run(action: () => Promise<ActionResult>, failedText: string): () => void {
  return () => {
    void action().then((result) => {
      if (!result.ok) showToast(result.error ?? failedText, 'error');
    });
  };
}

export interface ChannelMenuInput {
  t: TFunction;
  serverUrl: string;
  channel: Channel;
  /** The ids of the channel's section, in order. */
  siblingIds: readonly string[];
  categories: readonly Category[];
  canManage: boolean;
  canManageWebhooks: boolean;
  muted: boolean;
}

export function channelMenuItems({ t, serverUrl, channel, siblingIds, categories, canManage, canManageWebhooks, muted }: ChannelMenuInput): MenuItem[] {
  const items: MenuItem[] = [
    { id: 'read', label: t('channels.menu.markRead'), onSelect: run(() => markChannelRead(serverUrl, channel.id), t('channels.failed.prefs')) },
    {
      id: 'mute',
      label: muted ? t('channels.menu.unmute') : t('channels.menu.mute'),
      onSelect: run(() => setChannelPrefs(serverUrl, channel.id, { muted: !muted }), t('channels.failed.prefs')),
    },
  ];
  const openModal = useUIStore.getState().openModal;
  if (canManageWebhooks) {
    items.push({ id: 'webhooks', label: t('channels.menu.webhooks'), onSelect: () => openModal('WebhookManager', { kind: 'channel', id: channel.id, name: channel.name }) });
  }
  if (!canManage) return items;
  items.push(
    { id: 'edit', label: t('channels.menu.editChannel'), onSelect: () => openModal('EditChannelModal', { serverUrl, channelId: channel.id }) },
    { id: 'duplicate', label: t('channels.menu.duplicateChannel'), onSelect: run(() => duplicateChannel(serverUrl, channel.id), t('channels.failed.duplicate')) },
  );
  for (const [id, step, label] of [['up', -1, t('channels.menu.moveUp')], ['down', 1, t('channels.menu.moveDown')]] as const) {
    const ids = movedIds(siblingIds, channel.id, step);
    if (ids) items.push({ id, label, onSelect: run(() => reorderChannels(serverUrl, ids), t('channels.failed.reorder')) });
  }
  for (const category of categories) {
    if (category.id === channel.categoryId) continue;
    items.push({
      id: `move-${category.id}`,
      label: t('channels.menu.moveTo', { category: category.name }),
      onSelect: run(() => moveChannelCategory(serverUrl, channel.id, category.id), t('channels.failed.move')),
    });
  }
  if (channel.categoryId && categories.some((category) => category.id === channel.categoryId)) {
    items.push({ id: 'move-out', label: t('channels.menu.moveOut'), onSelect: run(() => moveChannelCategory(serverUrl, channel.id, null), t('channels.failed.move')) });
  }
  items.push({ id: 'delete', label: t('channels.menu.deleteChannel'), onSelect: () => openModal('DeleteChannelDialog', { serverUrl, channelId: channel.id }) });
  return items;
}

export function categoryMenuItems(t: TFunction, serverUrl: string, category: Category, categoryIds: readonly string[], canManageWebhooks: boolean): MenuItem[] {
  const openModal = useUIStore.getState().openModal;
  const items: MenuItem[] = [
    { id: 'create', label: t('channels.menu.createChannel'), onSelect: () => openModal('CreateChannelModal', { serverUrl, categoryId: category.id }) },
    { id: 'edit', label: t('channels.menu.editCategory'), onSelect: () => openModal('EditCategoryModal', { serverUrl, categoryId: category.id }) },
  ];
  if (canManageWebhooks) {
    items.push({ id: 'webhooks', label: t('channels.menu.webhooks'), onSelect: () => openModal('WebhookManager', { kind: 'category', id: category.id, name: category.name }) });
  }
  for (const [id, step, label] of [['up', -1, t('channels.menu.moveUp')], ['down', 1, t('channels.menu.moveDown')]] as const) {
    const ids = movedIds(categoryIds, category.id, step);
    if (ids) items.push({ id, label, onSelect: run(() => reorderCategories(serverUrl, ids), t('channels.failed.reorder')) });
  }
  items.push({ id: 'delete', label: t('channels.menu.deleteCategory'), onSelect: () => openModal('DeleteCategoryDialog', { serverUrl, categoryId: category.id }) });
  return items;
}
