import { lazy } from 'react';
import { defineFeatureArea } from '../featureArea';
import en from './locales/en';
import es from './locales/es';

export { ChannelSidebar } from './ChannelSidebar';
export { ChannelTypeIcon } from './ChannelTypeIcon';
export { setActiveChannel, setChannelPrefs, markChannelRead, loadChannelPrefs } from './activeChannel';
export { createChannel, updateChannel, duplicateChannel, deleteChannel, reorderChannels, moveChannelCategory, type ChannelFields } from './channelActions';
export { createCategory, updateCategory, deleteCategory, reorderCategories } from './categoryActions';
export type { ActionResult } from './actionResult';

// Each dialog loads on demand, in a chunk of its own.
export const channelsArea = defineFeatureArea({
  id: 'channels',
  texts: { en, es },
  modals: {
    EditChannelModal: lazy(() => import('./EditChannelModal')),
    CreateChannelModal: lazy(() => import('./CreateChannelModal')),
    EditCategoryModal: lazy(() => import('./EditCategoryModal')),
    CreateCategoryModal: lazy(() => import('./CreateCategoryModal')),
    DeleteCategoryDialog: lazy(() => import('./DeleteCategoryDialog')),
    DeleteChannelDialog: lazy(() => import('./DeleteChannelDialog')),
  },
});
