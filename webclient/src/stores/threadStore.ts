import { defineStore } from './defineStore';
import { registerSessionReset } from './resetRegistry';

export type Thread = Record<string, unknown> & { id: string | number };

export interface ThreadData {
  threadsByChannel: Record<string, Thread[]>;
  activeThreadId: string | null;
  activeThread: Thread | null;
  /** The realm the open thread was opened on, when known: channel ids repeat across realms. */
  activeThreadRealm: string | null;
  forumPostsByChannel: Record<string, Thread[]>;
}

export const initialThreadState = (): ThreadData => ({ threadsByChannel: {}, activeThreadId: null, activeThread: null, activeThreadRealm: null, forumPostsByChannel: {} });

type Lists = Record<string, Thread[]>;

const sameThread = (a: { id: unknown }, id: unknown) => String(a.id) === String(id);

/** Puts a thread at the front of a list; a copy already there is replaced, never doubled. */
const toFront = (list: Thread[] | undefined, thread: Thread): Thread[] => [thread, ...(list ?? []).filter((t) => !sameThread(t, thread.id))];

/** Applies `change` to every list that holds the thread; lists without it keep their identity. */
function changeWhereHeld(lists: Lists, threadId: unknown, change: (list: Thread[]) => Thread[]): Lists {
  let changed = false;
  const next: Lists = {};
  for (const [channelId, list] of Object.entries(lists)) {
    if (list.some((t) => sameThread(t, threadId))) {
      next[channelId] = change(list);
      changed = true;
    } else {
      next[channelId] = list;
    }
  }
  return changed ? next : lists;
}

/** The open thread goes when the thread itself goes. */
const activeAfterRemoval = (state: ThreadData, threadId: unknown): Partial<ThreadData> =>
  state.activeThreadId !== null && state.activeThreadId === String(threadId) ? { activeThread: null, activeThreadId: null, activeThreadRealm: null } : {};

export const useThreadStore = defineStore(initialThreadState, (set) => ({
  setActiveThread: (thread: Thread | null, realmUrl: string | null = null) =>
    set({ activeThread: thread, activeThreadId: thread ? String(thread.id) : null, activeThreadRealm: thread ? realmUrl : null }),
  setThreads: (channelId: string, threads: Thread[]) => set((state) => ({ threadsByChannel: { ...state.threadsByChannel, [channelId]: threads } })),
  /** A new thread goes first in its channel's list. */
  addThread: (channelId: string, thread: Thread) =>
    set((state) => ({ threadsByChannel: { ...state.threadsByChannel, [channelId]: toFront(state.threadsByChannel[channelId], thread) } })),
  /** A thread that arrives a second time (its creator's answer and the broadcast) keeps its place. */
  addThreadOnce: (channelId: string, thread: Thread) =>
    set((state) => {
      const list = state.threadsByChannel[channelId] ?? [];
      if (list.some((t) => sameThread(t, thread.id))) return {};
      return { threadsByChannel: { ...state.threadsByChannel, [channelId]: [thread, ...list] } };
    }),
  /** A changed thread (renamed, archived) replaces its copies in every list and in the panel. */
  updateThread: (thread: Thread) =>
    set((state) => {
      const replace = (list: Thread[]) => list.map((t) => (sameThread(t, thread.id) ? { ...t, ...thread } : t));
      return {
        threadsByChannel: changeWhereHeld(state.threadsByChannel, thread.id, replace),
        forumPostsByChannel: changeWhereHeld(state.forumPostsByChannel, thread.id, replace),
        ...(state.activeThread && sameThread(state.activeThread, thread.id) ? { activeThread: { ...state.activeThread, ...thread } } : {}),
      };
    }),
  removeThread: (threadId: string | number) =>
    set((state) => {
      const drop = (list: Thread[]) => list.filter((t) => !sameThread(t, threadId));
      return {
        threadsByChannel: changeWhereHeld(state.threadsByChannel, threadId, drop),
        forumPostsByChannel: changeWhereHeld(state.forumPostsByChannel, threadId, drop),
        ...activeAfterRemoval(state, threadId),
      };
    }),
  setForumPosts: (channelId: string, posts: Thread[]) => set((state) => ({ forumPostsByChannel: { ...state.forumPostsByChannel, [channelId]: posts } })),
  /** The creator's own new post goes first, whether or not its broadcast came already. */
  putForumPostFirst: (channelId: string, post: Thread) =>
    set((state) => ({ forumPostsByChannel: { ...state.forumPostsByChannel, [channelId]: toFront(state.forumPostsByChannel[channelId], post) } })),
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
      if (!list) return activeAfterRemoval(state, postId);
      return {
        forumPostsByChannel: { ...state.forumPostsByChannel, [channelId]: list.filter((p) => String(p.id) !== String(postId)) },
        ...activeAfterRemoval(state, postId),
      };
    }),
}));

registerSessionReset(() => useThreadStore.setState(initialThreadState()));
