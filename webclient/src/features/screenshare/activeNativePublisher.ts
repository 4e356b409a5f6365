// The id of the native publisher this page started, if any; the screen-share engine
// records it so page-level code (soft reload) can stop it without knowing the engine.
let activePublisherId: string | null = null;

export const setActiveNativePublisherId = (id: string | null): void => {
  activePublisherId = id;
};

export const getActiveNativePublisherId = (): string | null => activePublisherId;
