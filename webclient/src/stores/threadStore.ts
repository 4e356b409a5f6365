import { defineStore } from './defineStore';

export type Thread = Record<string, unknown> & { id: string | number };

export interface ThreadData {
  threadsByChannel: Record<string, Thread[]>;
  activeThreadId: string | null;
  activeThread: Thread | null;
  forumPostsByChannel: Record<string, Thread[]>;
}

export const initialThreadState = (): ThreadData => ({ threadsByChannel: {}, activeThreadId: null, activeThread: null, forumPostsByChannel: {} });

export const useThreadStore = defineStore(initialThreadState, (set) => ({
  setActiveThread: (thread: Thread | null) => set({ activeThread: thread, activeThreadId: thread ? String(thread.id) : null }),
  /** A forum post joins the front of its channel's list once. */
  addForumPost: (channelId: string, post: Thread) =>
    set((state) => {
      const list = state.forumPostsByChannel[channelId] ?? [];
      if (list.some((p) => String(p.id) === String(post.id))) return {};
      return { forumPostsByChannel: { ...state.forumPostsByChannel, [channelId]: [post, ...list] } };
    }),
  removeForumPost: (channelId: string, postId: string | number) =>
    set((state) => {
      const list = state.forumPostsByChannel[channelId];
      if (!list) return {};
      return { forumPostsByChannel: { ...state.forumPostsByChannel, [channelId]: list.filter((p) => String(p.id) !== String(postId)) } };
    }),
}));
