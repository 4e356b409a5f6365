import { useCallback } from 'react';
import type { MarkupAttachment } from '../markupContext';
import { openMediaViewer } from './mediaViewerStore';
import { viewerItemsOf } from './viewerItems';

/** Opens the page's media viewer over a message's attachments, with its sender. */
export function useOpenMedia(realmAddress: string | null, senderName?: string, senderAvatar?: string | null) {
  return useCallback(
    (attachments: readonly MarkupAttachment[], index: number) =>
      openMediaViewer(viewerItemsOf(attachments, realmAddress), index, { name: senderName ?? null, avatar: senderAvatar ?? null }),
    [realmAddress, senderName, senderAvatar],
  );
}
