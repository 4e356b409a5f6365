import { defineStore } from './defineStore';

export interface ThreadData {
  threadsByChannel: Record<string, Array<Record<string, unknown>>>;
  forumPostsByChannel: Record<string, Array<Record<string, unknown>>>;
}

export const initialThreadState = (): ThreadData => ({ threadsByChannel: {}, forumPostsByChannel: {} });

export const useThreadStore = defineStore(initialThreadState, () => ({}));
