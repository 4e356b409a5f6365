// CustomEvent names on `window` that connect parts of the client without imports.
export const WINDOW_EVENTS = {
  softReload: 'wrenhold:soft-reload',
  contentSocialUpdated: 'wrenhold:content-social-updated',
  keybindMessage: 'wrenhold:keybind:message',
  keybindMessageInput: 'wrenhold:keybind:message-input',
  keybindChatSearch: 'wrenhold:keybind:chat-search',
} as const;
