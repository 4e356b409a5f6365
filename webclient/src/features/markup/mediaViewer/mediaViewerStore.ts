// What the media viewer and the forward dialog show. One viewer for the whole page: the
// renderer opens it over a message's media, the mounted host draws it.
import { defineStore } from '../../../stores/defineStore';
import { registerSessionReset } from '../../../stores/resetRegistry';

export type ViewerKind = 'image' | 'video' | 'file';

export interface ViewerItem {
  /** Full address (never the thumbnail). */
  url: string;
  name: string;
  kind: ViewerKind;
  /** Content tags: a covered item stays covered inside the viewer too. */
  tags?: unknown;
}

export interface ViewerSession {
  items: readonly ViewerItem[];
  index: number;
  senderName: string | null;
  senderAvatar: string | null;
}

export interface ForwardRequest {
  url: string;
}

export interface MediaViewerData {
  session: ViewerSession | null;
  forward: ForwardRequest | null;
}

export const initialMediaViewerState = (): MediaViewerData => ({ session: null, forward: null });

const wrap = (index: number, length: number) => ((index % length) + length) % length;

export const useMediaViewerStore = defineStore(initialMediaViewerState, (set) => ({
  openViewer: (items: readonly ViewerItem[], index: number, sender: { name?: string | null; avatar?: string | null } = {}) => {
    if (items.length === 0) return;
    set({ session: { items, index: wrap(index, items.length), senderName: sender.name ?? null, senderAvatar: sender.avatar ?? null } });
  },
  closeViewer: () => set({ session: null }),
  /** Moves by `delta` items, going round at either end. */
  step: (delta: number) =>
    set((state) => (state.session ? { session: { ...state.session, index: wrap(state.session.index + delta, state.session.items.length) } } : {})),
  openForward: (url: string) => set({ forward: { url } }),
  closeForward: () => set({ forward: null }),
}));

export const openMediaViewer = (items: readonly ViewerItem[], index: number, sender?: { name?: string | null; avatar?: string | null }) =>
  useMediaViewerStore.getState().openViewer(items, index, sender);

export const openForwardMedia = (url: string) => useMediaViewerStore.getState().openForward(url);

registerSessionReset(() => useMediaViewerStore.setState(initialMediaViewerState()));
